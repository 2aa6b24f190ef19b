// CPalette: a logical palette handle's wrapper.
#pragma once

#include "platform/afx/CGdiObject.h"

class CPalette : public CGdiObject {
public:
    operator HPALETTE() const { return m_hObject; }
    static CPalette* FromHandle(HPALETTE hPalette);

    BOOL CreatePalette(const LOGPALETTE* lpLogPalette);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, PALETTEENTRY* lpPaletteColors) const;
    UINT GetNearestPaletteIndex(COLORREF crColor) const;
};
