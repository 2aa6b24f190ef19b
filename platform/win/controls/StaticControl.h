// The "Static" window class: left-aligned, centred or right-aligned text (with '&' mnemonics
// underlined unless SS_NOPREFIX) and the black frame. It never takes the focus or input.
#pragma once

#include "platform/win/WinTypes.h"

namespace win::controls {

class StaticControl {
public:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();

    HWND m_hwnd = nullptr;
    HFONT m_font = nullptr;
};

}  // namespace win::controls
