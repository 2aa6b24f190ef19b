// Held-back drawing (a background copy and a mask erase waiting for the picture erase) must be
// invisible: random sequences of the sprite engine's calls, mixed with reads and writes of every
// bitmap involved, leave the same pixels as the same sequence with a read after every call, which
// resolves whatever is held at once and so never draws two calls as one pass.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/platform/win/gdi/GdiTestSupport.h"

namespace {

constexpr int kW = 48, kH = 36;            // background and work bitmaps
constexpr int kSheetW = 40, kSheetH = 12;  // picture and mask: two frames of 20 x 12

LPCSTR WindowClass() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "HeldBackDrawingTest";
        return RegisterClass(&wc) != 0;
    }();
    return registered ? "HeldBackDrawingTest" : nullptr;
}

class HeldBackDrawing : public gdi_test::AtDepth {
protected:
    struct Scene {
        HDC work = nullptr, back = nullptr, sheet = nullptr;
        HBITMAP workBitmap = nullptr, backBitmap = nullptr, image = nullptr, mask = nullptr;
        HGDIOBJ oldWork = nullptr, oldBack = nullptr, oldSheet = nullptr;
    };

    // The same starting pixels for every seed's two runs.
    Scene MakeScene(unsigned seed) {
        std::mt19937 random(seed);
        Scene s;
        s.work = ::CreateCompatibleDC(nullptr);
        s.back = ::CreateCompatibleDC(nullptr);
        s.sheet = ::CreateCompatibleDC(nullptr);
        s.workBitmap = ::CreateCompatibleBitmap(nullptr, kW, kH);
        s.backBitmap = ::CreateCompatibleBitmap(nullptr, kW, kH);
        s.image = ::CreateCompatibleBitmap(nullptr, kSheetW, kSheetH);
        // The mask: white (transparent) around an opaque blob in each frame, some noise.
        std::vector<std::uint8_t> bits(std::size_t((kSheetW + 15) / 16 * 2) * kSheetH, 0);
        const int rowBytes = (kSheetW + 15) / 16 * 2;
        for (int y = 0; y < kSheetH; ++y)
            for (int x = 0; x < kSheetW; ++x) {
                const int fx = x % 20 - 10, fy = y - 6;
                const bool opaque = fx * fx + 2 * fy * fy < 50 || random() % 9 == 0;
                if (!opaque)
                    bits[std::size_t(y * rowBytes + x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            }
        s.mask = ::CreateBitmap(kSheetW, kSheetH, 1, 1, bits.data());
        s.oldWork = ::SelectObject(s.work, s.workBitmap);
        s.oldBack = ::SelectObject(s.back, s.backBitmap);
        s.oldSheet = ::SelectObject(s.sheet, s.image);
        auto colour = [&] { return RGB(random() & 255, random() & 255, random() & 255); };
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                ::SetPixel(s.work, x, y, colour());
                ::SetPixel(s.back, x, y, colour());
            }
        for (int y = 0; y < kSheetH; ++y)
            for (int x = 0; x < kSheetW; ++x) ::SetPixel(s.sheet, x, y, colour());
        return s;
    }

    static void FreeScene(Scene& s) {
        ::SelectObject(s.work, s.oldWork);
        ::SelectObject(s.back, s.oldBack);
        ::SelectObject(s.sheet, s.oldSheet);
        for (HDC dc : {s.work, s.back, s.sheet}) ::DeleteDC(dc);
        for (HGDIOBJ o :
             {HGDIOBJ(s.workBitmap), HGDIOBJ(s.backBitmap), HGDIOBJ(s.image), HGDIOBJ(s.mask)})
            ::DeleteObject(o);
    }

    static std::vector<COLORREF> Pixels(HDC dc) {
        std::vector<COLORREF> out;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) out.push_back(::GetPixel(dc, x, y));
        return out;
    }

    // A sprite drawn as the sprite engine draws one: clipped to its part inside `clip`, the
    // mask erase from a memory context of its own, the picture erase from the sheet's.
    static void DrawSprite(Scene& s, int x, int y, int frame, const RECT& clip, bool throughWork) {
        RECT r{std::max<LONG>(x, clip.left), std::max<LONG>(y, clip.top),
               std::min<LONG>(x + 20, clip.right), std::min<LONG>(y + kSheetH, clip.bottom)};
        if (r.left >= r.right || r.top >= r.bottom) return;
        HRGN region = ::CreateRectRgnIndirect(&r);
        ::SelectClipRgn(s.work, region);
        const int w = r.right - r.left, h = r.bottom - r.top;
        const int sx = frame * 20 + (r.left - x), sy = r.top - y;
        HDC from = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(from, s.mask);
        ::BitBlt(s.work, r.left, r.top, w, h, from, sx, sy, SRCERASE);
        if (throughWork) {
            // The picture taken from the work bitmap itself: it shares the destination's memory.
            ::BitBlt(s.work, r.left, r.top, w, h, s.work, sx % kW, sy, SRCERASE);
        } else {
            ::BitBlt(s.work, r.left, r.top, w, h, s.sheet, sx, sy, SRCERASE);
        }
        ::SelectObject(from, old);
        ::DeleteDC(from);
        ::SelectClipRgn(s.work, nullptr);
        ::DeleteObject(region);
    }

    // One random sequence; with `readAfterEach`, a pixel is read after every call.
    std::vector<COLORREF> Run(unsigned seed, bool readAfterEach) {
        Scene s = MakeScene(seed);
        std::mt19937 random(seed * 7919u + 1u);
        auto pick = [&](int lo, int hi) { return lo + int(random() % unsigned(hi - lo + 1)); };
        auto settle = [&] {
            if (readAfterEach) ::GetPixel(s.work, 0, 0);
        };
        for (int step = 0; step < 40; ++step) {
            switch (pick(0, 9)) {
                case 0:
                case 1:
                case 2:
                case 3: {  // compose a dirty rectangle: the background, then the sprites over it
                    const int l = pick(-4, kW - 2), t = pick(-4, kH - 2);
                    const RECT dirty{l, t, l + pick(1, 30), t + pick(1, 24)};
                    ::BitBlt(s.work, dirty.left, dirty.top, dirty.right - dirty.left,
                             dirty.bottom - dirty.top, s.back,
                             dirty.left + pick(-1, 1) * pick(0, 2), dirty.top, SRCCOPY);
                    settle();
                    for (int n = pick(0, 4); n > 0; --n) {
                        DrawSprite(s, pick(-10, kW - 5), pick(-6, kH - 4), pick(0, 1), dirty,
                                   pick(0, 15) == 0);
                        settle();
                    }
                    break;
                }
                case 4: {  // a sprite with no copy before it
                    const RECT all{0, 0, kW, kH};
                    DrawSprite(s, pick(-10, kW - 5), pick(-6, kH - 4), pick(0, 1), all, false);
                    settle();
                    break;
                }
                case 5:  // the background changes
                    ::PatBlt(s.back, pick(0, kW - 1), pick(0, kH - 1), pick(1, 12), pick(1, 12),
                             pick(0, 1) ? BLACKNESS : DSTINVERT);
                    settle();
                    break;
                case 6:  // the work bitmap is drawn into another way
                    ::PatBlt(s.work, pick(0, kW - 1), pick(0, kH - 1), pick(1, 12), pick(1, 12),
                             DSTINVERT);
                    settle();
                    break;
                case 7:  // the picture changes
                    ::PatBlt(s.sheet, pick(0, kSheetW - 1), pick(0, kSheetH - 1), pick(1, 6),
                             pick(1, 6), DSTINVERT);
                    settle();
                    break;
                case 8:  // the work bitmap copied to the background and back
                    ::BitBlt(s.back, pick(0, kW - 1), pick(0, kH - 1), pick(1, 16), pick(1, 16),
                             s.work, pick(0, kW - 1), pick(0, kH - 1), SRCCOPY);
                    settle();
                    break;
                default:  // a read in the middle
                    ::GetPixel(pick(0, 1) ? s.back : s.work, pick(0, kW - 1), pick(0, kH - 1));
                    break;
            }
        }
        std::vector<COLORREF> pixels = Pixels(s.work);
        const std::vector<COLORREF> back = Pixels(s.back);
        pixels.insert(pixels.end(), back.begin(), back.end());
        FreeScene(s);
        return pixels;
    }
};

TEST_P(HeldBackDrawing, LeavesThePixelsOfTheCallsDrawnOneByOne) {
    for (unsigned seed = 1; seed <= 60; ++seed)
        ASSERT_EQ(Run(seed, false), Run(seed, true)) << "seed " << seed;
}

TEST_P(HeldBackDrawing, FreeingTheCopysSourceStillCopiesWhatItHeld) {
    Scene s = MakeScene(99);
    const std::vector<COLORREF> before = Pixels(s.back);
    ::BitBlt(s.work, 0, 0, kW, kH, s.back, 0, 0, SRCCOPY);
    ::SelectObject(s.back, s.oldBack);
    ::DeleteObject(s.backBitmap);
    s.backBitmap = ::CreateCompatibleBitmap(nullptr, kW, kH);  // likely the freed memory
    s.oldBack = ::SelectObject(s.back, s.backBitmap);
    ::PatBlt(s.back, 0, 0, kW, kH, WHITENESS);
    EXPECT_EQ(Pixels(s.work), before);
    FreeScene(s);
}

// The picture erase that completes a held mask erase may take its picture from a window, whose
// pixels are the screen's or a bitmap's until they are read back: the pair must read them as the
// window shows them, presented or not.
TEST_P(HeldBackDrawing, APictureTakenFromAWindowIsWhatTheWindowShows) {
    for (const bool presented : {false, true}) {
        SCOPED_TRACE(presented ? "presented" : "not presented");
        HWND hwnd = ::CreateWindowEx(0, WindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH,
                                     nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        test_support::PumpMessages();
        Scene s = MakeScene(5);
        HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
        const RECT all{0, 0, kW, kH};
        ::FillRect(s.work, &all, red);
        ::DeleteObject(red);
        HDC window = ::GetDC(hwnd);
        ::BitBlt(window, 0, 0, kW, kH, s.work, 0, 0, SRCCOPY);
        if (presented) ::GdiFlush();
        static const std::uint8_t kOpaque[2 * 16] = {};  // a 16 x 16 mask, all black
        HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, kOpaque);
        HDC from = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(from, mask);
        ::BitBlt(s.work, 4, 4, 16, 16, from, 0, 0, SRCERASE);
        ::BitBlt(s.work, 4, 4, 16, 16, window, 4, 4, SRCERASE);
        EXPECT_EQ(::GetPixel(s.work, 10, 10), RGB(255, 0, 0));
        EXPECT_EQ(::GetPixel(window, 10, 10), RGB(255, 0, 0));
        ::SelectObject(from, old);
        ::DeleteDC(from);
        ::DeleteObject(mask);
        ::ReleaseDC(hwnd, window);
        FreeScene(s);
        ::DestroyWindow(hwnd);
    }
}

INSTANTIATE_TEST_SUITE_P(BothDepths, HeldBackDrawing, ::testing::Values(32, 8),
                         gdi_test::DepthName);

}  // namespace
