// A native window that goes from outside the program (its foreign parent is destroyed, or
// another client destroys the window itself), or that is resized and then goes, while a bitmap
// backs its pixels: the window's teardown lets go of the bitmap, which copies the bitmap into
// the window's pixels. Those pixels must still be there, whatever the backend did first. The
// sanitizer build reports a write to freed memory if they are not.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/afx/CWnd.h"
#include "platform/win/WinGdi.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

// Draws a bitmap of its own onto itself and lets go of the bitmap when it is destroyed, as the
// saver's window does.
class BitmapBackedWnd : public CWnd {
public:
    BOOL Create(HWND parent) {
        LPCTSTR cls = AfxRegisterWndClass(0);
        const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
        return CreateEx(0, cls, "", style, 0, 0, kWidth, kHeight, parent, nullptr);
    }
    // Fills the bitmap and copies it to the window; nothing is presented yet.
    void CopyBitmap(COLORREF colour) {
        if (!mem) {
            mem = ::CreateCompatibleDC(nullptr);
            bitmap = ::CreateCompatibleBitmap(nullptr, kWidth, kHeight);
            old = ::SelectObject(mem, bitmap);
        }
        HBRUSH brush = ::CreateSolidBrush(colour);
        RECT all{0, 0, kWidth, kHeight};
        ::FillRect(mem, &all, brush);
        ::DeleteObject(brush);
        HDC dc = ::GetDC(m_hWnd);
        ::BitBlt(dc, 0, 0, kWidth, kHeight, mem, 0, 0, SRCCOPY);
        ::ReleaseDC(m_hWnd, dc);
    }
    bool destroyed = false;

protected:
    void OnDestroy() {
        destroyed = true;
        if (!mem) return;
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        ::DeleteObject(bitmap);
        mem = nullptr;
    }
    DECLARE_MESSAGE_MAP()

private:
    HDC mem = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

BEGIN_MESSAGE_MAP(BitmapBackedWnd, CWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

struct GoneCase {
    const char* name;
    bool inForeignParent;  // a child of another program's window, which goes; else a pop-up
    bool resizedFirst;     // resized (new buffers) and drawn on again before it goes
    bool presentedFirst;   // the copy reached the screen before (the screen holds the pixels)
};

class WindowDestroyedOutside : public ::testing::TestWithParam<GoneCase> {
protected:
    WindowDestroyedOutside() : screen(640, 480) {}
    backend::HeadlessBackend& be() { return screen.backend(); }
    test_support::HeadlessScreen screen;
};

TEST_P(WindowDestroyedOutside, ItsTeardownDrawsIntoPixelsThatAreStillThere) {
    const GoneCase& c = GetParam();
    backend::NativeId parent = 0;
    if (c.inForeignParent) parent = be().CreateForeignWindow(50, 40, kWidth, kHeight, 0x808080);
    BitmapBackedWnd wnd;
    ASSERT_TRUE(wnd.Create(reinterpret_cast<HWND>(std::uintptr_t(parent))));
    test_support::PumpMessages();
    const backend::NativeId own = be().WindowIds().back();
    wnd.CopyBitmap(RGB(200, 0, 0));
    if (c.resizedFirst) {
        // Smaller and back: the window's pixels are a new buffer twice over.
        ::GdiFlush();
        for (int shrink : {2, 1})
            ::SetWindowPos(wnd.m_hWnd, nullptr, 0, 0, kWidth / shrink, kHeight / shrink,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        wnd.CopyBitmap(RGB(0, 200, 0));
    }
    if (c.presentedFirst) {
        ::GdiFlush();
        wnd.CopyBitmap(RGB(0, 0, 200));  // the drawing still waiting when the window goes
    }

    be().DestroyForeignWindow(c.inForeignParent ? parent : own);
    test_support::PumpMessages();
    EXPECT_TRUE(wnd.destroyed) << "the window layer did not follow the window's end";
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(be().Window(own), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WindowDestroyedOutside,
    ::testing::Values(GoneCase{"ParentGoes", true, false, false},
                      GoneCase{"ParentGoesAfterAResize", true, true, false},
                      GoneCase{"ParentGoesAfterAPresent", true, false, true},
                      GoneCase{"OwnWindowDestroyedByAnotherClient", false, false, false},
                      GoneCase{"OwnWindowDestroyedAfterAResize", false, true, true}),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return info.param.name; });

}  // namespace
