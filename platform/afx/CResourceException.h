// CResourceException: what the framework throws when the platform cannot make a resource (a pen,
// a device context). Thrown as a pointer to an object allocated with new, as the framework does;
// the catcher calls Delete().
#pragma once

#include "platform/afx/CObject.h"

class CResourceException : public CObject {
public:
    CResourceException() = default;
    void Delete() { delete this; }
};

[[noreturn]] void AfxThrowResourceException();
