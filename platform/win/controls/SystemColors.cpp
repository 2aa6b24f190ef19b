// The system colours of the classic scheme and their shared brushes.
#include <array>

#include "platform/win/WinCtrl.h"
#include "platform/win/WinGdi.h"

namespace {

constexpr int kColourCount = COLOR_3DLIGHT + 1;
constexpr COLORREF kUnused = CLR_INVALID;

// Indices the controls do not use have no colour here.
constexpr std::array<COLORREF, kColourCount> kClassicScheme = [] {
    std::array<COLORREF, kColourCount> c{};
    c.fill(kUnused);
    c[COLOR_WINDOW] = RGB(255, 255, 255);
    c[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
    c[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    c[COLOR_HIGHLIGHT] = RGB(0, 0, 128);
    c[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    c[COLOR_BTNFACE] = RGB(192, 192, 192);
    c[COLOR_BTNSHADOW] = RGB(128, 128, 128);
    c[COLOR_GRAYTEXT] = RGB(128, 128, 128);
    c[COLOR_BTNTEXT] = RGB(0, 0, 0);
    c[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
    c[COLOR_3DDKSHADOW] = RGB(0, 0, 0);
    c[COLOR_3DLIGHT] = RGB(192, 192, 192);
    return c;
}();

bool Known(int index) {
    return index >= 0 && index < kColourCount && kClassicScheme[std::size_t(index)] != kUnused;
}

}  // namespace

DWORD GetSysColor(int index) { return Known(index) ? kClassicScheme[std::size_t(index)] : 0; }

HBRUSH GetSysColorBrush(int index) {
    if (!Known(index)) return nullptr;
    // Made on first use and never deleted, so that every caller may keep the handle.
    static std::array<HBRUSH, kColourCount> brushes{};
    HBRUSH& brush = brushes[std::size_t(index)];
    if (!brush) brush = CreateSolidBrush(kClassicScheme[std::size_t(index)]);
    return brush;
}
