// How drawn pixels reach the screen: the message loop presents what a handler drew before it
// hands out the next due timer, so a tick that takes longer than the timer's interval still
// shows every frame and input still comes first; and what is presented is the drawn rectangles
// themselves, never one box around many of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/win/WinGdi.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// A window whose timer handler fills the client area with the next grey and then keeps the
// clock busy for `tickCostMs`, as a heavy scene does.
class SlowTickWnd : public CWnd {
public:
    BOOL Create() {
        LPCTSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
        return CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    }
    std::uint32_t tickCostMs = 0;
    int ticks = 0;
    int keys = 0;
    int paints = 0;
    std::uint32_t lastKeyTime = 0;

    static std::uint32_t Grey(int tick) { return std::uint32_t(tick % 200 + 20) * 0x010101u; }

protected:
    void OnTimer(UINT) {
        ++ticks;
        HDC dc = ::GetDC(m_hWnd);
        const std::uint32_t g = Grey(ticks);
        HBRUSH brush = ::CreateSolidBrush(RGB(g & 0xFF, g & 0xFF, g & 0xFF));
        RECT all{0, 0, kWidth, kHeight};
        ::FillRect(dc, &all, brush);
        ::DeleteObject(brush);
        ::ReleaseDC(m_hWnd, dc);
        backend::Headless()->AdvanceClock(tickCostMs);
    }
    LRESULT OnKey(WPARAM, LPARAM) {
        ++keys;
        lastKeyTime = backend::Headless()->TickCount();
        return 0;
    }
    void OnPaint() {
        ++paints;
        PAINTSTRUCT ps;
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SlowTickWnd, CWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_KEYDOWN, OnKey)
ON_WM_PAINT()
END_MESSAGE_MAP()

class PresentationTest : public ::testing::Test {
protected:
    PresentationTest() : screen(kWidth, kHeight) {}
    ~PresentationTest() override {
        if (wnd.m_hWnd) wnd.DestroyWindow();
        test_support::PumpMessages();
    }
    backend::HeadlessBackend& be() { return screen.backend(); }
    std::uint32_t Shown(int x, int y) {
        return be().ShownPixel(be().WindowIds().back(), x, y) & 0xFFFFFFu;
    }

    test_support::HeadlessScreen screen;
    SlowTickWnd wnd;
};

// Ticks of 9 ms leave time to spare; ticks of 10, 15 and 40 ms leave none, so a timer is always
// due when the handler returns. Every tick must still reach the screen before the next begins.
TEST_F(PresentationTest, EveryTickIsPresentedHoweverLongItTakes) {
    ASSERT_TRUE(wnd.Create());
    test_support::PumpMessages();
    ASSERT_NE(::SetTimer(wnd.m_hWnd, 1, 1, nullptr), UINT_PTR(0));
    for (std::uint32_t cost : {9u, 10u, 15u, 40u}) {
        wnd.tickCostMs = cost;
        MSG msg;
        int presentedTicks = 0;
        for (int i = 0; i < 30; ++i) {
            // Wait for the due timer as GetMessage does, dispatch it, and look at the screen
            // when the loop comes back for the next message.
            ASSERT_TRUE(::GetMessage(&msg, nullptr, 0, 0));
            ::DispatchMessage(&msg);
            if (msg.message != WM_TIMER) continue;
            const int tick = wnd.ticks;
            ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
            if (Shown(kWidth / 2, kHeight / 2) == SlowTickWnd::Grey(tick)) ++presentedTicks;
        }
        EXPECT_GE(presentedTicks, 29) << "ticks costing " << cost << " ms";
    }
}

// Input waiting in the queue is handed out before a due timer, however busy the ticks are.
TEST_F(PresentationTest, InputComesBeforeADueTimer) {
    ASSERT_TRUE(wnd.Create());
    test_support::PumpMessages();
    ::SetTimer(wnd.m_hWnd, 1, 1, nullptr);
    wnd.tickCostMs = 200;
    MSG msg;
    ASSERT_TRUE(::GetMessage(&msg, nullptr, 0, 0));
    ::DispatchMessage(&msg);
    backend::Event key;
    key.type = backend::EventType::KeyDown;
    key.window = be().WindowIds().back();
    key.vk = 'A';
    be().PushEvent(key);
    const std::uint32_t pressed = be().TickCount();
    ASSERT_TRUE(::GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    ::DispatchMessage(&msg);
    EXPECT_EQ(wnd.keys, 1);
    EXPECT_LT(wnd.lastKeyTime - pressed, 100u);
}

// Draws one white square of 4 to `maxSide` pixels at a random place in each cell of a grid of
// `cell`-pixel cells over the window, through the window's device context, and presents. With
// `checkered`, only the cells in the dark fields of a 4 x 4 checkerboard over the window.
std::vector<RECT> DrawSquares(HWND hwnd, int cell, int maxSide, bool checkered, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<RECT> drawn;
    HDC dc = ::GetDC(hwnd);
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    for (int cy = 0; cy + cell <= kHeight; cy += cell) {
        for (int cx = 0; cx + cell <= kWidth; cx += cell) {
            if (checkered && (cx / (kWidth / 4) + cy / (kHeight / 4)) % 2 != 0) continue;
            const int side = std::uniform_int_distribution<int>(4, maxSide)(random);
            const int x = cx + std::uniform_int_distribution<int>(0, cell - side)(random);
            const int y = cy + std::uniform_int_distribution<int>(0, cell - side)(random);
            RECT r{x, y, x + side, y + side};
            ::FillRect(dc, &r, white);
            drawn.push_back(r);
        }
    }
    ::ReleaseDC(hwnd, dc);
    ::GdiFlush();
    return drawn;
}

long long Area(const std::vector<RECT>& rects) {
    long long a = 0;
    for (const RECT& r : rects) a += (long long)(r.right - r.left) * (r.bottom - r.top);
    return a;
}

struct ManyRectsCase {
    const char* name;
    int cell, maxSide;
    bool checkered;
    double maxAreaRatio;       // presented area against drawn area
    std::size_t maxPresented;  // rectangles
};

class ManyRectsTest : public PresentationTest,
                      public ::testing::WithParamInterface<ManyRectsCase> {};

// Many small drawings in one frame, far more than a handful. What is presented covers each of
// them and little else, in a bounded number of rectangles that do not overlap, and the screen
// shows what was drawn. Up to a couple of hundred drawings it is exactly what was drawn.
TEST_P(ManyRectsTest, PresentsTheDrawnRectanglesNotOneBoxAroundThem) {
    const ManyRectsCase& c = GetParam();
    ASSERT_TRUE(wnd.Create());
    test_support::PumpMessages();
    const std::vector<RECT> drawn = DrawSquares(wnd.m_hWnd, c.cell, c.maxSide, c.checkered, 77);

    const std::vector<backend::BRect>& presented = be().lastFlushRects;
    ASSERT_FALSE(presented.empty());
    EXPECT_LE(presented.size(), c.maxPresented);
    long long presentedArea = 0;
    for (const backend::BRect& p : presented) presentedArea += (long long)p.w * p.h;
    EXPECT_LE(double(presentedArea), c.maxAreaRatio * double(Area(drawn)))
        << presentedArea << " px presented in " << presented.size() << " rectangles for "
        << Area(drawn) << " px drawn in " << drawn.size();
    for (std::size_t i = 0; i < presented.size(); ++i) {
        for (std::size_t j = i + 1; j < presented.size(); ++j) {
            const backend::BRect& a = presented[i];
            const backend::BRect& b = presented[j];
            const bool overlap =
                a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
            ASSERT_FALSE(overlap) << "presented rectangles " << i << " and " << j << " overlap";
        }
    }
    for (const RECT& r : drawn) {
        EXPECT_EQ(Shown(r.left, r.top), 0xFFFFFFu);
        EXPECT_EQ(Shown(r.right - 1, r.bottom - 1), 0xFFFFFFu);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ManyRectsTest,
    ::testing::Values(
        // 130 squares in 48-pixel cells: kept exactly.
        ManyRectsCase{"exact", 48, 12, false, 1.0, 130},
        // 600 squares in 16-pixel cells on half the window: coarsened, yet the untouched
        // fields stay out (presented at most 1.5 times the dark fields' area).
        ManyRectsCase{"coarse", 16, 8, true, 1.5 * (kWidth * kHeight / 2) / (600 * 36.0), 400}),
    [](const ::testing::TestParamInfo<ManyRectsCase>& info) { return info.param.name; });

// A window-sized bitmap copied to the window: presented straight from the bitmap, and the
// window's pixels stay what they were copied as, whatever happens to the bitmap afterwards and
// however the window is read, drawn on or exposed.
class BackedWindowTest : public PresentationTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(wnd.Create());
        test_support::PumpMessages();
        mem = ::CreateCompatibleDC(nullptr);
        bitmap = ::CreateCompatibleBitmap(nullptr, kWidth, kHeight);
        old = ::SelectObject(mem, bitmap);
    }
    void TearDown() override {
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        ::DeleteObject(bitmap);
    }
    void FillBitmap(COLORREF colour) {
        HBRUSH brush = ::CreateSolidBrush(colour);
        RECT all{0, 0, kWidth, kHeight};
        ::FillRect(mem, &all, brush);
        ::DeleteObject(brush);
    }
    void CopyToWindow(int x, int y, int w, int h) {
        HDC dc = ::GetDC(wnd.m_hWnd);
        ::BitBlt(dc, x, y, w, h, mem, x, y, SRCCOPY);
        ::ReleaseDC(wnd.m_hWnd, dc);
    }
    COLORREF WindowPixel(int x, int y) {
        HDC dc = ::GetDC(wnd.m_hWnd);
        const COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(wnd.m_hWnd, dc);
        return c;
    }

    HDC mem = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(BackedWindowTest, PresentsFromTheBitmapAndKeepsTheCopiedPixels) {
    FillBitmap(RGB(200, 0, 0));
    CopyToWindow(100, 100, 200, 100);
    const int shared = be().sharedPresentCalls;
    ::GdiFlush();
    EXPECT_GT(be().sharedPresentCalls, shared) << "not presented from the bitmap";
    EXPECT_EQ(Shown(150, 150), 0xC80000u);
    EXPECT_EQ(Shown(50, 50), 0u);

    // The bitmap changes; the window still holds what was copied, read or shown.
    FillBitmap(RGB(0, 0, 200));
    EXPECT_EQ(WindowPixel(150, 150), RGB(200, 0, 0));
    EXPECT_EQ(WindowPixel(50, 50), RGB(0, 0, 0));
    ::GdiFlush();
    EXPECT_EQ(Shown(150, 150), 0xC80000u);

    // Drawing on the window keeps the rest of what it showed.
    HDC dc = ::GetDC(wnd.m_hWnd);
    ::SetPixel(dc, 120, 120, RGB(0, 255, 0));
    ::ReleaseDC(wnd.m_hWnd, dc);
    ::GdiFlush();
    EXPECT_EQ(Shown(120, 120), 0x00FF00u);
    EXPECT_EQ(Shown(121, 120), 0xC80000u);
    EXPECT_EQ(WindowPixel(150, 150), RGB(200, 0, 0));
}

// A display without shared pixels (X11 without MIT-SHM, Wayland) is asked once per bitmap: asking
// scans every large bitmap for zero pages, which on every frame would cost more than the frame.
TEST_F(BackedWindowTest, ADisplayWithoutSharedPixelsIsAskedOnceAndEachFrameStillShows) {
    be().offersSharedPixels = false;
    const int asked = be().sharedAllocations;
    const COLORREF frames[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    for (COLORREF colour : frames) {
        FillBitmap(colour);
        CopyToWindow(0, 0, kWidth, kHeight);
        ::GdiFlush();
        EXPECT_EQ(Shown(150, 150), std::uint32_t(GetRValue(colour)) << 16 |
                                       std::uint32_t(GetGValue(colour)) << 8 | GetBValue(colour));
    }
    EXPECT_EQ(be().sharedAllocations - asked, 1);
    EXPECT_EQ(be().sharedPresentCalls, 0);
}

TEST_F(BackedWindowTest, ABitmapChangedBeforeThePresentDoesNotReachTheScreen) {
    FillBitmap(RGB(200, 0, 0));
    CopyToWindow(0, 0, kWidth, kHeight);
    FillBitmap(RGB(0, 0, 200));  // before the copy was presented
    ::GdiFlush();
    EXPECT_EQ(Shown(10, 10), 0xC80000u);
    EXPECT_EQ(WindowPixel(10, 10), RGB(200, 0, 0));
}

// However the bitmap is drawn into after the copy, held back or not, the window keeps what was
// copied: a fill, a copy from another bitmap, a picture drawn through its mask.
TEST_F(BackedWindowTest, NoDrawingIntoTheBitmapAfterTheCopyReachesTheWindow) {
    HDC other = ::CreateCompatibleDC(nullptr);
    HBITMAP blue = ::CreateCompatibleBitmap(nullptr, kWidth, kHeight);
    HGDIOBJ otherOld = ::SelectObject(other, blue);
    HBRUSH brush = ::CreateSolidBrush(RGB(0, 0, 200));
    RECT all{0, 0, kWidth, kHeight};
    ::FillRect(other, &all, brush);
    ::DeleteObject(brush);
    static const std::uint8_t kOpaque[16 * 2] = {};  // a 16 x 16 mask, all black
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, kOpaque);
    HDC maskDc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ maskOld = ::SelectObject(maskDc, mask);

    const struct {
        const char* name;
        std::function<void()> draw;
    } kWays[] = {
        {"fill", [&] { FillBitmap(RGB(0, 0, 200)); }},
        {"copy", [&] { ::BitBlt(mem, 0, 0, kWidth, kHeight, other, 0, 0, SRCCOPY); }},
        {"transparent picture",
         [&] {
             ::BitBlt(mem, 10, 10, 16, 16, maskDc, 0, 0, SRCERASE);
             ::BitBlt(mem, 10, 10, 16, 16, other, 0, 0, SRCERASE);
         }},
    };
    for (const auto& way : kWays) {
        FillBitmap(RGB(200, 0, 0));
        CopyToWindow(0, 0, kWidth, kHeight);
        ::GdiFlush();
        way.draw();
        ::GdiFlush();
        EXPECT_EQ(WindowPixel(12, 12), RGB(200, 0, 0)) << way.name;
        ::GdiFlush();
        EXPECT_EQ(Shown(12, 12), 0xC80000u) << way.name;
        EXPECT_EQ(::GetPixel(mem, 12, 12), RGB(0, 0, 200)) << way.name;
    }
    ::SelectObject(maskDc, maskOld);
    ::DeleteDC(maskDc);
    ::DeleteObject(mask);
    ::SelectObject(other, otherOld);
    ::DeleteDC(other);
    ::DeleteObject(blue);
}

TEST_F(BackedWindowTest, AnExposedPartTheBufferNoLongerHoldsIsPaintedAgain) {
    FillBitmap(RGB(200, 0, 0));
    CopyToWindow(0, 0, 320, 240);
    ::GdiFlush();
    FillBitmap(RGB(0, 0, 200));  // the screen alone holds the window's pixels now
    const int paints = wnd.paints;
    backend::Event expose;
    expose.type = backend::EventType::Expose;
    expose.window = be().WindowIds().back();
    expose.rect = {400, 300, 50, 50};
    be().PushEvent(expose);
    test_support::PumpMessages();  // the expose is taken in, and asks for a paint
    test_support::PumpMessages();
    EXPECT_GT(wnd.paints, paints);
}

}  // namespace
