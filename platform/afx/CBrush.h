// CBrush: a brush handle's wrapper.
#pragma once

#include "platform/afx/CGdiObject.h"

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Makes a solid brush at once; throws CResourceException* when the platform cannot.
    explicit CBrush(COLORREF crColor);

    operator HBRUSH() const { return m_hObject; }
    static CBrush* FromHandle(HBRUSH hBrush);

    BOOL CreateSolidBrush(COLORREF crColor);
};
