// The framework's resource exception.
#include "platform/afx/CResourceException.h"

void AfxThrowResourceException() { throw new CResourceException; }
