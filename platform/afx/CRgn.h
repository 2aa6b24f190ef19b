// CRgn: a region handle's wrapper. Regions here are single rectangles.
#pragma once

#include "platform/afx/CGdiObject.h"

class CRgn : public CGdiObject {
public:
    operator HRGN() const { return m_hObject; }
    static CRgn* FromHandle(HRGN hRgn);

    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
};
