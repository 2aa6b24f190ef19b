// The base of the standard controls: the class's window procedure (the control's state behind
// GWLP_USERDATA, see ControlState.h) and the messages that every standard control answers alike,
// so that each control's Handle holds only what is its own.
//
// A control derives as `class X : public StandardControl<X>`, and defines Handle (its own
// messages, DefWindowProc for the rest) and Paint. It may define the hooks below to add to the
// common answers; a control that shows no text of its own sets kHasText to false and leaves
// WM_SETFONT, WM_GETFONT and WM_SETTEXT to DefWindowProc.
#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/WinUser.h"
#include "platform/win/controls/ControlState.h"

namespace win::controls {

template <class Control>
class StandardControl {
public:
    // The class's window procedure.
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        Control* self = TrackState<Control>(hwnd, message);
        if (!self) return DefWindowProc(hwnd, message, wParam, lParam);
        self->m_hwnd = hwnd;
        LRESULT result = 0;
        if (self->HandleCommon(message, wParam, lParam, &result)) return result;
        return self->Handle(message, wParam, lParam);
    }

protected:
    static constexpr bool kHasText = true;

    // Hooks, called after the common part of WM_SETFONT and WM_SETTEXT (before the repaint is
    // asked), and on WM_ENABLE with FALSE (before the repaint).
    void FontChanged() {}
    void TextChanged(LPARAM /*text*/) {}
    void Disabled() {}

    HWND m_hwnd = nullptr;
    HFONT m_font = nullptr;  // WM_SETFONT's font; NULL draws with the default font

private:
    bool HandleCommon(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        Control& self = static_cast<Control&>(*this);
        *result = 0;
        switch (message) {
            case WM_SETFONT:
                if (!Control::kHasText) return false;
                m_font = reinterpret_cast<HFONT>(wParam);
                self.FontChanged();
                if (lParam) InvalidateRect(m_hwnd, nullptr, TRUE);
                return true;
            case WM_GETFONT:
                if (!Control::kHasText) return false;
                *result = reinterpret_cast<LRESULT>(m_font);
                return true;
            case WM_SETTEXT:
                if (!Control::kHasText) return false;
                *result = DefWindowProc(m_hwnd, message, wParam, lParam);
                self.TextChanged(lParam);
                InvalidateRect(m_hwnd, nullptr, TRUE);
                return true;
            case WM_ENABLE:
                if (!wParam) self.Disabled();
                InvalidateRect(m_hwnd, nullptr, TRUE);
                return true;
            case WM_ERASEBKGND:
                // Each control's painting covers what needs covering: text and fields fill their
                // background, and frames and group boxes keep what lies inside them.
                *result = 1;
                return true;
            case WM_PAINT:
                self.Paint();
                return true;
            default:
                return false;
        }
    }
};

}  // namespace win::controls
