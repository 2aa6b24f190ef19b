// CFont: a font handle's wrapper.
#pragma once

#include "platform/afx/CGdiObject.h"

class CFont : public CGdiObject {
public:
    operator HFONT() const { return m_hObject; }
    static CFont* FromHandle(HFONT hFont);

    // FALSE when this wrapper holds a font already. A font that cannot be found ends the
    // program (see CreateFontIndirect).
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                    LPCTSTR lpszFacename);
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
};
