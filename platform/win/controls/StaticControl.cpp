// Static text and black frames.
#include "platform/win/controls/StaticControl.h"

#include <algorithm>
#include <string>

#include "platform/win/WinCtrl.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/controls/ClassicLook.h"
#include "platform/win/controls/ControlState.h"

namespace win::controls {

LRESULT StaticControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return DefWindowProc(m_hwnd, message, wParam, lParam);
    }
}

void StaticControl::Paint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hwnd, &ps);
    if (!hdc) return;
    RECT client;
    GetClientRect(m_hwnd, &client);
    DWORD style = DWORD(GetWindowLong(m_hwnd, GWL_STYLE));
    DWORD kind = style & SS_TYPEMASK;
    if (kind == SS_BLACKFRAME) {
        classic::Outline(hdc, client, COLOR_WINDOWFRAME);
    } else {
        classic::Fill(hdc, client, COLOR_BTNFACE);
        unsigned format = DT_WORDBREAK;
        if (kind == SS_CENTER) format |= DT_CENTER;
        if (kind == SS_RIGHT) format |= DT_RIGHT;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        int length = GetWindowTextLength(m_hwnd);
        std::string text(std::size_t(std::max(length, 0)) + 1, '\0');
        text.resize(std::size_t(std::max(GetWindowText(m_hwnd, text.data(), int(text.size())), 0)));
        classic::FontScope font(hdc, m_font);
        classic::Caption(hdc, text.c_str(), client, format, IsWindowEnabled(m_hwnd) != FALSE,
                         COLOR_WINDOWTEXT);
    }
    EndPaint(m_hwnd, &ps);
}

}  // namespace win::controls
