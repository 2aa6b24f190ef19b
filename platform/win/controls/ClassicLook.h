// Painting helpers shared by the standard controls: the classic raised and sunken 3D edges, the
// etched frame, the dotted focus rectangle and captions that look engraved when disabled.
#pragma once

#include "platform/win/WinTypes.h"

namespace win::classic {

// Fills `rect` with a system colour (COLOR_*).
void Fill(HDC hdc, const RECT& rect, int colour);
// A horizontal run [x0, x1) on row y, and a vertical run [y0, y1) on column x.
void HLine(HDC hdc, int x0, int x1, int y, int colour);
void VLine(HDC hdc, int x, int y0, int y1, int colour);

// A one-pixel frame on the edge of `rect`: top and left in `topLeft`, bottom and right (including
// the top-right and bottom-left corners) in `bottomRight`.
void EdgePair(HDC hdc, const RECT& rect, int topLeft, int bottomRight);
// Two-pixel edges. Raised: lit from the top left like a button. Sunken: pressed in like a field.
void RaisedEdge(HDC hdc, const RECT& rect);
void SunkenEdge(HDC hdc, const RECT& rect);
// The groove of a group box: a shadow line with a highlight line one pixel below and right.
void EtchedFrame(HDC hdc, const RECT& rect);
// A one-pixel outline in a system colour.
void Outline(HDC hdc, const RECT& rect, int colour);
// A rectangle of alternate black pixels marking the keyboard focus.
void FocusRect(HDC hdc, const RECT& rect);

// Draws `text` with DrawText in `format`, transparent over what lies beneath: in `colour` when
// enabled, otherwise as the classic disabled text (a highlight copy one pixel down and right
// under a shadow-coloured copy).
void Caption(HDC hdc, const char* text, const RECT& rect, unsigned format, bool enabled,
             int colour);

// Selects a control's font (none selected keeps the device context's default, the dialog font)
// for the lifetime of the object.
class FontScope {
public:
    FontScope(HDC hdc, HFONT font);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_previous = nullptr;
};

}  // namespace win::classic
