// CObject: out-of-line virtual members, so the class has one home for its vtable.
#include "platform/afx/CObject.h"

CObject::~CObject() = default;

CRuntimeClass* CObject::GetRuntimeClass() const { return nullptr; }
