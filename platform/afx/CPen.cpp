// Pen wrappers.
#include "platform/afx/CPen.h"

#include "platform/afx/CResourceException.h"
#include "platform/afx/GdiObjectMap.h"

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}

CPen* CPen::FromHandle(HPEN hPen) { return afx_internal::GdiObjectMap().FromHandle<CPen>(hPen); }

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    if (m_hObject) return FALSE;
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}
