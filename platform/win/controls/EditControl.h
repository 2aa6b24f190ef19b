// The "Edit" window class, single line: typing (any printable character) replaces the selection,
// Backspace and Delete, caret movement and selection with the keyboard and mouse, horizontal
// scrolling with ES_AUTOHSCROLL, EN_CHANGE to the parent on user edits, EM_SETSEL / EM_GETSEL,
// and a limit on what typing may make (EM_LIMITTEXT, EN_MAXTEXT when typing is refused).
//
// The field keeps the pen position of every character, so that a keystroke measures only what it
// types and a repaint draws only the characters in view: typing costs the same however long the
// text is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/win/WinTypes.h"
#include "platform/win/controls/StandardControl.h"

namespace win::controls {

class EditControl : public StandardControl<EditControl> {
    friend class StandardControl<EditControl>;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void FontChanged();             // keeps the caret in view
    void TextChanged(LPARAM text);  // takes the new text, caret and scroll at the start
    void Disabled();                // ends a selection by mouse
    void KeyDown(UINT key);
    void Character(char32_t c);

    std::size_t SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    std::size_t SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    std::size_t Previous(std::size_t pos) const;
    std::size_t Next(std::size_t pos) const;
    std::size_t Snap(std::size_t pos) const;
    void MoveCaret(std::size_t pos, bool extend);
    // Replaces the selection with `insert` and tells the parent (EN_CHANGE); false, after
    // EN_MAXTEXT, when inserting would pass the text limit or, in a field that does not scroll,
    // the field's width. The parent may destroy the control while handling either notification,
    // so nothing may touch the object after it.
    bool ReplaceSelection(const std::string& insert);

    // Layout. m_pen[i] is the pen position of byte i of the text, m_pen.back() the text's width,
    // in 64ths of a pixel from the text's start: that is how the text functions place glyphs, so
    // the rounded positions are where the glyphs are drawn. The table is in order; entries of
    // continuation bytes, which are never caret positions, lie between their neighbours'.
    void EnsureLayout(HDC hdc = nullptr);  // measures with `hdc` when given (its font selected)
    std::int64_t Advance(HDC hdc, char32_t c);
    std::int64_t Measure(HDC hdc, std::string_view bytes, std::vector<std::int64_t>* pens);
    int X(std::size_t pos) const;  // whole pixels from the text's start to byte `pos`
    std::size_t FirstAtLeast(int x) const;
    void DrawRange(HDC hdc, int originX, int top, const RECT& clip, std::size_t from,
                   std::size_t to);

    // Geometry: the rectangle text is drawn and clipped in, and the text's baseline cell top.
    RECT TextArea() const;
    int TextTop(HDC hdc) const;
    std::size_t HitTest(int x);
    void ScrollToCaret();
    bool AutoScrolls() const;

    void Paint();

    std::string m_text;
    std::size_t m_limit = 32'767;  // bytes that typing may make
    std::vector<std::int64_t> m_pen;
    bool m_layoutValid = false;
    std::unordered_map<char32_t, std::int64_t> m_advances;  // in the current font
    std::size_t m_anchor = 0;                               // the fixed end of the selection
    std::size_t m_caret = 0;                                // the moving end, where the caret is
    int m_scroll = 0;  // pixels of text scrolled out on the left
    bool m_focused = false;
    bool m_selecting = false;  // the mouse is dragging a selection
};

}  // namespace win::controls
