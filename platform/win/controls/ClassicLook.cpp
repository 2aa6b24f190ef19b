// Painting helpers for the classic 3D look of the standard controls.
#include "platform/win/controls/ClassicLook.h"

#include "platform/win/WinCtrl.h"
#include "platform/win/WinGdi.h"

namespace win::classic {

void Fill(HDC hdc, const RECT& rect, int colour) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    FillRect(hdc, &rect, GetSysColorBrush(colour));
}

void HLine(HDC hdc, int x0, int x1, int y, int colour) {
    Fill(hdc, RECT{x0, y, x1, y + 1}, colour);
}

void VLine(HDC hdc, int x, int y0, int y1, int colour) {
    Fill(hdc, RECT{x, y0, x + 1, y1}, colour);
}

void EdgePair(HDC hdc, const RECT& r, int topLeft, int bottomRight) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    HLine(hdc, r.left, r.right - 1, r.top, topLeft);
    VLine(hdc, r.left, r.top, r.bottom - 1, topLeft);
    HLine(hdc, r.left, r.right, r.bottom - 1, bottomRight);
    VLine(hdc, r.right - 1, r.top, r.bottom - 1, bottomRight);
}

void RaisedEdge(HDC hdc, const RECT& r) {
    EdgePair(hdc, r, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    EdgePair(hdc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_3DLIGHT,
             COLOR_BTNSHADOW);
}

void SunkenEdge(HDC hdc, const RECT& r) {
    EdgePair(hdc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    EdgePair(hdc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_3DDKSHADOW,
             COLOR_3DLIGHT);
}

void EtchedFrame(HDC hdc, const RECT& r) {
    Outline(hdc, RECT{r.left + 1, r.top + 1, r.right, r.bottom}, COLOR_BTNHIGHLIGHT);
    Outline(hdc, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
}

void Outline(HDC hdc, const RECT& r, int colour) { EdgePair(hdc, r, colour, colour); }

void FocusRect(HDC hdc, const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // Dots at even positions along the perimeter, so that corners line up as they do on screen.
    for (int x = r.left; x < r.right; ++x) {
        if (((x - r.left) & 1) == 0) {
            SetPixel(hdc, x, r.top, ink);
            SetPixel(hdc, x, r.bottom - 1, ink);
        }
    }
    for (int y = r.top; y < r.bottom; ++y) {
        if (((y - r.top) & 1) == 0) {
            SetPixel(hdc, r.left, y, ink);
            SetPixel(hdc, r.right - 1, y, ink);
        }
    }
}

void Caption(HDC hdc, const char* text, const RECT& rect, unsigned format, bool enabled,
             int colour) {
    if (!text || !*text) return;
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColour;
    if (enabled) {
        oldColour = SetTextColor(hdc, GetSysColor(colour));
        RECT r = rect;
        DrawText(hdc, text, -1, &r, format);
    } else {
        oldColour = SetTextColor(hdc, GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT shifted{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
        DrawText(hdc, text, -1, &shifted, format);
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        RECT r = rect;
        DrawText(hdc, text, -1, &r, format);
    }
    SetTextColor(hdc, oldColour);
    SetBkMode(hdc, oldMode);
}

FontScope::FontScope(HDC hdc, HFONT font) : m_hdc(hdc) {
    if (font) m_previous = SelectObject(hdc, font);
}

FontScope::~FontScope() {
    if (m_previous) SelectObject(m_hdc, m_previous);
}

}  // namespace win::classic
