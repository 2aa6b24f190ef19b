// Palette wrappers.
#include "platform/afx/CPalette.h"

#include "platform/afx/GdiObjectMap.h"

CPalette* CPalette::FromHandle(HPALETTE hPalette) {
    return afx_internal::GdiObjectMap().FromHandle<CPalette>(hPalette);
}

BOOL CPalette::CreatePalette(const LOGPALETTE* lpLogPalette) {
    if (m_hObject) return FALSE;
    return Attach(::CreatePalette(lpLogPalette));
}

int CPalette::GetEntryCount() const { return int(::GetPaletteEntries(m_hObject, 0, 0, nullptr)); }

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                                 PALETTEENTRY* lpPaletteColors) const {
    return ::GetPaletteEntries(m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const {
    return ::GetNearestPaletteIndex(m_hObject, crColor);
}
