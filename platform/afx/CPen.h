// CPen: a pen handle's wrapper.
#pragma once

#include "platform/afx/CGdiObject.h"

class CPen : public CGdiObject {
public:
    CPen() = default;
    // Makes the pen at once; throws CResourceException* when the platform cannot.
    CPen(int nPenStyle, int nWidth, COLORREF crColor);

    operator HPEN() const { return m_hObject; }
    static CPen* FromHandle(HPEN hPen);

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
};
