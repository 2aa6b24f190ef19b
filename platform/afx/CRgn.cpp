// Region wrappers.
#include "platform/afx/CRgn.h"

#include "platform/afx/GdiObjectMap.h"

CRgn* CRgn::FromHandle(HRGN hRgn) { return afx_internal::GdiObjectMap().FromHandle<CRgn>(hRgn); }

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
    if (m_hObject) return FALSE;
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) {
    if (m_hObject) return FALSE;
    return Attach(::CreateRectRgnIndirect(lpRect));
}
