// Bitmap wrappers.
#include "platform/afx/CBitmap.h"

#include "platform/afx/CDC.h"
#include "platform/afx/GdiObjectMap.h"

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
    return afx_internal::GdiObjectMap().FromHandle<CBitmap>(hBitmap);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    if (m_hObject) return FALSE;
    return Attach(::CreateCompatibleBitmap(pDC ? pDC->GetSafeHdc() : nullptr, nWidth, nHeight));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount,
                           const void* lpBits) {
    if (m_hObject) return FALSE;
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
