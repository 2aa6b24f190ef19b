// Brush wrappers.
#include "platform/afx/CBrush.h"

#include "platform/afx/CResourceException.h"
#include "platform/afx/GdiObjectMap.h"

CBrush::CBrush(COLORREF crColor) {
    if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) {
    return afx_internal::GdiObjectMap().FromHandle<CBrush>(hBrush);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    if (m_hObject) return FALSE;
    return Attach(::CreateSolidBrush(crColor));
}
