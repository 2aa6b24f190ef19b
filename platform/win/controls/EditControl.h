// The "Edit" window class, single line: typing (any printable character) replaces the selection,
// Backspace and Delete, caret movement and selection with the keyboard and mouse, horizontal
// scrolling with ES_AUTOHSCROLL, EN_CHANGE to the parent on user edits, EM_SETSEL / EM_GETSEL.
#pragma once

#include <cstddef>
#include <string>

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
    // Replaces the selection with `insert` and tells the parent; false when the text would not
    // fit a field that does not scroll. The parent may destroy the control while handling
    // EN_CHANGE, so nothing may touch the object after a true result.
    bool ReplaceSelection(const std::string& insert);

    // Geometry: the rectangle text is drawn and clipped in, and the text's baseline cell top.
    RECT TextArea() const;
    int TextTop(HDC hdc) const;
    int PrefixWidth(HDC hdc, std::size_t bytes) const;
    std::size_t HitTest(int x) const;
    void ScrollToCaret();
    bool AutoScrolls() const;

    void Paint();

    std::string m_text;
    std::size_t m_anchor = 0;  // the fixed end of the selection
    std::size_t m_caret = 0;   // the moving end, where the caret is
    int m_scroll = 0;          // pixels of text scrolled out on the left
    bool m_focused = false;
    bool m_selecting = false;  // the mouse is dragging a selection
};

}  // namespace win::controls
