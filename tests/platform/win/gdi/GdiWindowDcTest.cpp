// Window device contexts on the headless screen: an own window's pixels and damage reports, the
// desktop's and a foreign window's read-only captures, and palette realisation on screen.
#include <vector>

#include "tests/platform/win/gdi/GdiTestSupport.h"

using gdi_test::AtDepth;

namespace {

std::vector<UINT> g_messages;
std::vector<WPARAM> g_paletteCausers;

LRESULT CALLBACK_Record(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PALETTECHANGED) g_paletteCausers.push_back(wp);
    return DefWindowProc(hwnd, msg, wp, lp);
}

LPCSTR TestClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = CALLBACK_Record;
        wc.lpszClassName = "GdiWindowDcTest";
        RegisterClass(&wc);
        registered = true;
    }
    return "GdiWindowDcTest";
}

// A visible pop-up window at (x, y) of the screen.
HWND Popup(int x, int y, int w, int h) {
    return CreateWindowEx(0, TestClass(), "", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                          nullptr, nullptr);
}

std::uint32_t ScreenAt(test_support::HeadlessScreen& s, int x, int y) {
    return s.backend().Screenshot()[std::size_t(y) * 320 + std::size_t(x)];
}

}  // namespace

TEST_P(AtDepth, OwnWindowContextDrawsIntoTheWindowAndReportsOneRectanglePerCall) {
    HWND hwnd = Popup(10, 20, 50, 40);
    ASSERT_NE(hwnd, nullptr);
    test_support::PumpMessages();
    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 50);
    EXPECT_EQ(box.bottom, 40);
    PatBlt(dc, 0, 0, 50, 40, BLACKNESS);
    test_support::PumpMessages();
    PatBlt(dc, 5, 6, 7, 8, WHITENESS);
    test_support::PumpMessages();
    ASSERT_EQ(m_screen.backend().lastFlushRects.size(), 1u);
    const backend::BRect r = m_screen.backend().lastFlushRects[0];
    EXPECT_EQ(r.x, 5);
    EXPECT_EQ(r.y, 6);
    EXPECT_EQ(r.w, 7);
    EXPECT_EQ(r.h, 8);
    EXPECT_EQ(ScreenAt(m_screen, 15, 26), 0x00FFFFFFu);
    EXPECT_EQ(ScreenAt(m_screen, 14, 26), 0u);
    EXPECT_EQ(GetPixel(dc, 5, 6), 0xFFFFFFu);
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    EXPECT_EQ(GetPixel(dc, 5, 6), CLR_INVALID);  // the released handle is dead
    DestroyWindow(hwnd);
}

TEST_P(AtDepth, ChildWindowContextIsLimitedToItsVisiblePart) {
    HWND parent = Popup(0, 0, 60, 40);
    HWND child = CreateWindowEx(0, TestClass(), "", WS_CHILD | WS_VISIBLE, 40, 30, 50, 50, parent,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    HDC pdc = GetDC(parent);
    PatBlt(pdc, 0, 0, 60, 40, BLACKNESS);
    ReleaseDC(parent, pdc);
    HDC dc = GetDC(child);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 10);
    PatBlt(dc, -10, -10, 200, 200, WHITENESS);
    ReleaseDC(child, dc);
    test_support::PumpMessages();
    EXPECT_EQ(ScreenAt(m_screen, 40, 30), 0x00FFFFFFu);
    EXPECT_EQ(ScreenAt(m_screen, 59, 39), 0x00FFFFFFu);
    EXPECT_EQ(ScreenAt(m_screen, 39, 30), 0u);
    EXPECT_EQ(ScreenAt(m_screen, 40, 29), 0u);
    DestroyWindow(parent);
}

TEST_P(AtDepth, DesktopContextReadsTheScreenAndIgnoresDrawing) {
    auto& desktop = m_screen.backend().Desktop();
    for (std::size_t i = 0; i < desktop.size(); ++i)
        desktop[i] = (i % 320) < 160 ? 0x00FF0000u : 0x000000FFu;
    for (HWND which : {HWND(nullptr), GetDesktopWindow()}) {
        HDC screen = GetDC(which);
        ASSERT_NE(screen, nullptr);
        RECT box;
        EXPECT_EQ(GetClipBox(screen, &box), SIMPLEREGION);
        EXPECT_EQ(box.right, 320);
        EXPECT_EQ(box.bottom, 240);
        EXPECT_EQ(GetPixel(screen, 10, 10), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(screen, 300, 10), RGB(0, 0, 255));
        EXPECT_TRUE(PatBlt(screen, 0, 0, 320, 240, BLACKNESS));
        EXPECT_EQ(GetPixel(screen, 10, 10), RGB(255, 0, 0));
        // Copying it gives the screen in the display's format.
        HDC mem = CreateCompatibleDC(screen);
        HBITMAP bm = CreateCompatibleBitmap(screen, 320, 240);
        HGDIOBJ old = SelectObject(mem, bm);
        EXPECT_TRUE(BitBlt(mem, 0, 0, 320, 240, screen, 0, 0, SRCCOPY));
        EXPECT_EQ(GetPixel(mem, 159, 100), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(mem, 160, 100), RGB(0, 0, 255));
        SelectObject(mem, old);
        DeleteObject(bm);
        DeleteDC(mem);
        ReleaseDC(which, screen);
    }
    EXPECT_EQ(m_screen.backend().Screenshot()[5], 0x00FF0000u);
}

TEST_P(AtDepth, ForeignWindowContextReadsItsPixelsAndIgnoresDrawing) {
    const backend::NativeId id =
        m_screen.backend().CreateForeignWindow(20, 20, 30, 10, 0x0000FF00u);
    const HWND foreign = reinterpret_cast<HWND>(std::uintptr_t(id));
    HDC dc = GetDC(foreign);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 30, 0), CLR_INVALID);
    EXPECT_TRUE(PatBlt(dc, 0, 0, 30, 10, WHITENESS));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0));
    ReleaseDC(foreign, dc);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(std::uintptr_t(0x7777))), nullptr);
}

TEST_P(AtDepth, RealisingOnScreenChangesTheSystemPaletteAndTellsTheOtherWindows) {
    HWND hwnd = Popup(0, 0, 40, 20);
    test_support::PumpMessages();
    std::mt19937 rng(4);
    auto table = gdi_test::RandomTable(rng);
    HDC dc = GetDC(hwnd);
    HPALETTE pal = gdi_test::IdentityPalette(dc, table);
    HPALETTE old = SelectPalette(dc, pal, FALSE);
    g_paletteCausers.clear();
    EXPECT_EQ(RealizePalette(dc), paletted() ? 256u : 0u);
    EXPECT_EQ(RealizePalette(dc), 0u);
    if (paletted()) {
        ASSERT_EQ(g_paletteCausers.size(), 1u);
        EXPECT_EQ(g_paletteCausers[0], reinterpret_cast<WPARAM>(hwnd));
        PALETTEENTRY e[256];
        GetSystemPaletteEntries(dc, 0, 256, e);
        for (int i = 10; i < 246; ++i)
            ASSERT_EQ(RGB(e[i].peRed, e[i].peGreen, e[i].peBlue), gdi_test::ColorOf(table[i]));
    } else {
        EXPECT_TRUE(g_paletteCausers.empty());
    }
    // A palette colour drawn into the window reaches the screen as that colour.
    SetPixel(dc, 3, 4, PALETTEINDEX(100));
    test_support::PumpMessages();
    EXPECT_EQ(ScreenAt(m_screen, 3, 4), std::uint32_t(table[100].rgbRed) << 16 |
                                            std::uint32_t(table[100].rgbGreen) << 8 |
                                            table[100].rgbBlue);
    SelectPalette(dc, old, FALSE);
    ReleaseDC(hwnd, dc);
    DeleteObject(pal);
    DestroyWindow(hwnd);
}
