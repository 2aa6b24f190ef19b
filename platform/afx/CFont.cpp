// Font wrappers.
#include "platform/afx/CFont.h"

#include "platform/afx/GdiObjectMap.h"

CFont* CFont::FromHandle(HFONT hFont) {
    return afx_internal::GdiObjectMap().FromHandle<CFont>(hFont);
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                       LPCTSTR lpszFacename) {
    if (m_hObject) return FALSE;
    return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                               bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                               nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    if (m_hObject) return FALSE;
    return Attach(::CreateFontIndirect(lpLogFont));
}
