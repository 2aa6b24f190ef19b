// Held-back drawing (a background copy and a mask erase waiting for the picture erase) must be
// invisible: random sequences of the sprite engine's calls, mixed with reads and writes of every
// bitmap involved, with the window they are shown in, and with other calls between a sprite's two
// erases, leave the same pixels as the same sequence with a read after every call, which resolves
// whatever is held at once and so never draws two calls as one pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/win/gdi/GdiTestSupport.h"

namespace {

constexpr int kW = 48, kH = 36;            // background and work bitmaps, and the window
constexpr int kSheetW = 40, kSheetH = 12;  // picture and mask: two frames of 20 x 12
constexpr int kScreenW = 320;              // the fixture's headless screen

LPCSTR WindowClass() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "HeldBackDrawingTest";
        return RegisterClass(&wc) != 0;
    }();
    return registered ? "HeldBackDrawingTest" : nullptr;
}

// The mask of the two frames: white (transparent) around an opaque blob in each, some noise.
HBITMAP MakeMask(std::mt19937& random) {
    const int rowBytes = (kSheetW + 15) / 16 * 2;
    std::vector<std::uint8_t> bits(std::size_t(rowBytes) * kSheetH, 0);
    for (int y = 0; y < kSheetH; ++y)
        for (int x = 0; x < kSheetW; ++x) {
            const int fx = x % 20 - 10, fy = y - 6;
            const bool opaque = fx * fx + 2 * fy * fy < 50 || random() % 9 == 0;
            if (!opaque) bits[std::size_t(y * rowBytes + x / 8)] |= std::uint8_t(0x80 >> (x % 8));
        }
    return ::CreateBitmap(kSheetW, kSheetH, 1, 1, bits.data());
}

// A random 8-bit picture of w x h for SetDIBits, plain or RLE8.
gdi_test::Dib RandomDib(std::mt19937& random, int w, int h) {
    const raster_test::IndexImage image = raster_test::RandomRunImage(random, w, h);
    return gdi_test::MakeDib(image, gdi_test::RandomTable(random), random() % 2 == 0);
}

class HeldBackDrawing : public gdi_test::AtDepth {
protected:
    struct Scene {
        HWND hwnd = nullptr;
        HDC work = nullptr, back = nullptr, sheet = nullptr, other = nullptr, window = nullptr;
        // The bitmaps in the work and background contexts, and one in neither.
        HBITMAP workBitmap = nullptr, backBitmap = nullptr, spare = nullptr;
        HBITMAP image = nullptr, mask = nullptr;
        HPALETTE palette = nullptr;
        HGDIOBJ oldWork = nullptr, oldBack = nullptr, oldSheet = nullptr, oldOther = nullptr;
    };

    // The same starting pixels for every seed's two runs.
    Scene MakeScene(unsigned seed) {
        std::mt19937 random(seed);
        Scene s;
        s.work = ::CreateCompatibleDC(nullptr);
        s.back = ::CreateCompatibleDC(nullptr);
        s.sheet = ::CreateCompatibleDC(nullptr);
        s.other = ::CreateCompatibleDC(nullptr);
        s.workBitmap = ::CreateCompatibleBitmap(nullptr, kW, kH);
        s.backBitmap = ::CreateCompatibleBitmap(nullptr, kW, kH);
        s.spare = ::CreateCompatibleBitmap(nullptr, kW, kH);
        s.image = ::CreateCompatibleBitmap(nullptr, kSheetW, kSheetH);
        s.mask = MakeMask(random);
        s.oldWork = ::SelectObject(s.work, s.workBitmap);
        s.oldBack = ::SelectObject(s.back, s.backBitmap);
        s.oldSheet = ::SelectObject(s.sheet, s.image);
        HBITMAP probe = ::CreateCompatibleBitmap(nullptr, 1, 1);
        s.oldOther = ::SelectObject(s.other, probe);  // only to learn its default bitmap
        ::SelectObject(s.other, s.oldOther);
        ::DeleteObject(probe);
        auto colour = [&] { return RGB(random() & 255, random() & 255, random() & 255); };
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                ::SetPixel(s.work, x, y, colour());
                ::SetPixel(s.back, x, y, colour());
            }
        for (int y = 0; y < kSheetH; ++y)
            for (int x = 0; x < kSheetW; ++x) ::SetPixel(s.sheet, x, y, colour());
        gdi_test::Dib spare = RandomDib(random, kW, kH);
        ::SetDIBits(s.work, s.spare, 0, kH, spare.bits(), spare.info(), DIB_RGB_COLORS);
        s.palette = gdi_test::IdentityPalette(s.work, gdi_test::RandomTable(random));
        return s;
    }

    static void FreeScene(Scene& s) {
        ::SelectObject(s.work, s.oldWork);
        ::SelectObject(s.back, s.oldBack);
        ::SelectObject(s.sheet, s.oldSheet);
        for (HDC dc : {s.work, s.back, s.sheet, s.other}) ::DeleteDC(dc);
        for (HGDIOBJ o : {HGDIOBJ(s.workBitmap), HGDIOBJ(s.backBitmap), HGDIOBJ(s.spare),
                          HGDIOBJ(s.image), HGDIOBJ(s.mask), HGDIOBJ(s.palette)})
            ::DeleteObject(o);
        if (s.window) ::ReleaseDC(s.hwnd, s.window);
        if (s.hwnd) ::DestroyWindow(s.hwnd);
    }

    // A window of the work bitmap's size, all black on the screen.
    static void AddWindow(Scene& s) {
        s.hwnd = ::CreateWindowEx(0, WindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(s.hwnd, nullptr);
        test_support::PumpMessages();
        s.window = ::GetDC(s.hwnd);
        ::PatBlt(s.window, 0, 0, kW, kH, BLACKNESS);
        ::GdiFlush();
    }

    static std::vector<COLORREF> Pixels(HDC dc, int w = kW, int h = kH) {
        std::vector<COLORREF> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(::GetPixel(dc, x, y));
        return out;
    }

    static std::vector<std::uint32_t> Stored(HBITMAP hbm) { return gdi_test::StoredValues(hbm); }

    // Everything a run leaves, named for the report of the first difference.
    struct Pixmap {
        std::string name;
        int width = 0;
        std::vector<std::uint32_t> pixels;
    };
    using Result = std::vector<Pixmap>;

    Result Collect(Scene& s) {
        ::GetPixel(s.work, 0, 0);  // resolves what is held, so the bitmaps can be read directly
        Result r;
        r.push_back({"work bitmap", kW, Stored(s.workBitmap)});
        r.push_back({"background bitmap", kW, Stored(s.backBitmap)});
        r.push_back({"spare bitmap", kW, Stored(s.spare)});
        r.push_back({"picture", kSheetW, Stored(s.image)});
        r.push_back({"mask", kSheetW, Stored(s.mask)});
        if (s.window) {
            const std::vector<COLORREF> window = Pixels(s.window);
            r.push_back({"window", kW, std::vector<std::uint32_t>(window.begin(), window.end())});
            ::GdiFlush();
            const std::vector<std::uint32_t> screen = m_screen.backend().Screenshot();
            std::vector<std::uint32_t> shown;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) shown.push_back(screen[std::size_t(y) * kScreenW + x]);
            r.push_back({"screen", kW, std::move(shown)});
        }
        return r;
    }

    // Where the two results first differ, or an empty string.
    static std::string FirstDifference(const Result& a, const Result& b) {
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const auto& pa = a[i].pixels;
            const auto& pb = b[i].pixels;
            if (pa.size() != pb.size()) return a[i].name + ": sizes differ";
            for (std::size_t k = 0; k < pa.size(); ++k) {
                if (pa[k] == pb[k]) continue;
                char text[160];
                std::snprintf(text, sizeof text,
                              "%s at (%d, %d): 0x%06X held back, 0x%06X drawn one by one",
                              a[i].name.c_str(), int(k) % a[i].width, int(k) / a[i].width,
                              unsigned(pa[k]), unsigned(pb[k]));
                return text;
            }
        }
        return a.size() == b.size() ? std::string() : "different surfaces";
    }

    // One random sequence, with the window or without; with `readAfterEach`, a pixel of the work
    // bitmap is read after every call.
    Result Run(unsigned seed, bool withWindow, bool readAfterEach);

    void ExpectSameAsOneByOne(bool withWindow, unsigned seeds) {
        for (unsigned seed = 1; seed <= seeds; ++seed) {
            const Result held = Run(seed, withWindow, false);
            const Result oneByOne = Run(seed, withWindow, true);
            const std::string diff = FirstDifference(held, oneByOne);
            ASSERT_TRUE(diff.empty())
                << "seed " << seed << ", depth " << GetParam() << ": " << diff;
        }
    }
};

HeldBackDrawing::Result HeldBackDrawing::Run(unsigned seed, bool withWindow, bool readAfterEach) {
    gfx::Display::Reset(GetParam());  // the system palette as it was for the other run
    Scene s = MakeScene(seed);
    if (withWindow) AddWindow(s);
    std::mt19937 random(seed * 7919u + 1u);
    auto pick = [&](int lo, int hi) { return lo + int(random() % unsigned(hi - lo + 1)); };
    // Every call that may touch pixels goes through `call`.
    auto call = [&](auto&& f) {
        f();
        if (readAfterEach) ::GetPixel(s.work, 0, 0);
    };

    // A display bitmap of the work or background context swapped with the spare one.
    auto moveBitmap = [&](bool work) {
        HBITMAP& in = work ? s.workBitmap : s.backBitmap;
        call([&] { ::SelectObject(work ? s.work : s.back, s.spare); });
        std::swap(in, s.spare);
    };
    // A display bitmap deleted while its context holds it, and freed when the spare one takes
    // its place; a new spare bitmap, likely in the freed memory, gets other pixels.
    auto replaceBitmap = [&](bool work) {
        HBITMAP& in = work ? s.workBitmap : s.backBitmap;
        gdi_test::Dib dib = RandomDib(random, kW, kH);
        call([&] { ::DeleteObject(in); });
        call([&] { ::SelectObject(work ? s.work : s.back, s.spare); });
        in = s.spare;
        s.spare = ::CreateCompatibleBitmap(nullptr, kW, kH);
        call([&] { ::SetDIBits(s.work, s.spare, 0, kH, dib.bits(), dib.info(), DIB_RGB_COLORS); });
    };
    // The calls that touch no mask, in the middle of a sprite or between sprites.
    auto anyCall = [&] {
        switch (pick(0, 13)) {
            case 0: {  // the clip region of the work context changes
                const int l = pick(-4, kW - 2), t = pick(-4, kH - 2);
                HRGN region = ::CreateRectRgn(l, t, l + pick(1, 40), t + pick(1, 30));
                call([&] { ::SelectClipRgn(s.work, pick(0, 3) ? region : nullptr); });
                ::DeleteObject(region);
                break;
            }
            case 1: {  // a palette realised in the work context or the window's, left or taken out
                HDC dc = s.window && pick(0, 1) ? s.window : s.work;
                HPALETTE old = nullptr;
                call([&] { old = ::SelectPalette(dc, s.palette, FALSE); });
                call([&] { ::RealizePalette(dc); });
                if (pick(0, 2)) call([&] { ::SelectPalette(dc, old, FALSE); });
                break;
            }
            case 2: {  // new pixels for the spare bitmap, matched to the work context's palette
                gdi_test::Dib dib = RandomDib(random, kW, kH);
                call([&] {
                    ::SetDIBits(s.work, s.spare, 0, kH, dib.bits(), dib.info(), DIB_RGB_COLORS);
                });
                break;
            }
            case 3:
                moveBitmap(pick(0, 1) == 0);
                break;
            case 4:
                replaceBitmap(pick(0, 1) == 0);
                break;
            case 5:  // the background changes
                call([&] {
                    ::PatBlt(s.back, pick(0, kW - 1), pick(0, kH - 1), pick(1, 12), pick(1, 12),
                             pick(0, 1) ? BLACKNESS : DSTINVERT);
                });
                break;
            case 6:  // the work bitmap copied to the background
                call([&] {
                    ::BitBlt(s.back, pick(0, kW - 1), pick(0, kH - 1), pick(1, 16), pick(1, 16),
                             s.work, pick(0, kW - 1), pick(0, kH - 1), SRCCOPY);
                });
                break;
            case 7:  // the picture changes
                call([&] {
                    ::PatBlt(s.sheet, pick(0, kSheetW - 1), pick(0, kSheetH - 1), pick(1, 6),
                             pick(1, 6), DSTINVERT);
                });
                break;
            case 8:  // a read in the middle
                ::GetPixel(pick(0, 1) ? s.back : s.work, pick(0, kW - 1), pick(0, kH - 1));
                break;
            default:
                if (!s.window) break;
                switch (pick(0, 4)) {
                    case 0:  // presented, at once or by the message loop
                        if (pick(0, 1))
                            call([] { ::GdiFlush(); });
                        else
                            call([] { test_support::PumpMessages(); });
                        break;
                    case 1:  // the work bitmap shown, whole or in part, where it lies
                    {
                        const bool whole = pick(0, 1) == 0;
                        const int l = whole ? 0 : pick(0, kW - 1), t = whole ? 0 : pick(0, kH - 1);
                        const int w = whole ? kW : pick(1, 30), h = whole ? kH : pick(1, 24);
                        call([&] { ::BitBlt(s.window, l, t, w, h, s.work, l, t, SRCCOPY); });
                        break;
                    }
                    case 2:  // the window read
                        call([&] { ::GetPixel(s.window, pick(0, kW - 1), pick(0, kH - 1)); });
                        break;
                    case 3:  // the window copied to the background
                        call([&] {
                            ::BitBlt(s.back, pick(0, kW - 1), pick(0, kH - 1), pick(1, 16),
                                     pick(1, 16), s.window, pick(0, kW - 1), pick(0, kH - 1),
                                     SRCCOPY);
                        });
                        break;
                    default:  // drawn on
                        call([&] {
                            ::PatBlt(s.window, pick(0, kW - 1), pick(0, kH - 1), pick(1, 12),
                                     pick(1, 12), DSTINVERT);
                        });
                        break;
                }
                break;
        }
    };

    // A sprite drawn as the sprite engine draws one: clipped to its part inside `clip`, the mask
    // erase from a memory context of its own, the picture erase from the sheet's (or the work
    // bitmap's or the window's), with `between` calls between the two erases.
    auto drawSprite = [&](int x, int y, int frame, const RECT& clip, int between) {
        RECT r{std::max<LONG>(x, clip.left), std::max<LONG>(y, clip.top),
               std::min<LONG>(x + 20, clip.right), std::min<LONG>(y + kSheetH, clip.bottom)};
        if (r.left >= r.right || r.top >= r.bottom) return;
        HRGN region = ::CreateRectRgnIndirect(&r);
        call([&] { ::SelectClipRgn(s.work, region); });
        const int w = r.right - r.left, h = r.bottom - r.top;
        const int sx = frame * 20 + (r.left - x), sy = r.top - y;
        const int picture = pick(0, 15);
        HDC from = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(from, s.mask);
        HDC maskIn = from;  // where the mask is selected, if anywhere
        bool maskDeleted = false;
        call([&] { ::BitBlt(s.work, r.left, r.top, w, h, from, sx, sy, SRCERASE); });
        for (int n = 0; n < between; ++n) {
            switch (pick(0, 5)) {
                case 0:  // the mask written into
                    if (!maskIn || maskDeleted) break;
                    call([&] {
                        ::PatBlt(maskIn, pick(0, kSheetW - 1), pick(0, kSheetH - 1), pick(1, 8),
                                 pick(1, 8), DSTINVERT);
                    });
                    break;
                case 1:  // the mask moved to another context, or out of every one
                    if (!maskIn || maskDeleted) break;
                    call([&] { ::SelectObject(maskIn, maskIn == from ? old : s.oldOther); });
                    maskIn = maskIn == from && pick(0, 1) ? s.other : nullptr;
                    if (maskIn) call([&] { ::SelectObject(maskIn, s.mask); });
                    break;
                case 2:  // new pixels for the mask, out of every context
                    if (maskIn || maskDeleted) break;
                    {
                        gdi_test::Dib dib = RandomDib(random, kSheetW, kSheetH);
                        call([&] {
                            ::SetDIBits(nullptr, s.mask, 0, kSheetH, dib.bits(), dib.info(),
                                        DIB_RGB_COLORS);
                        });
                    }
                    break;
                case 3:  // the mask deleted while selected, freed when selected out
                    if (!maskIn || maskDeleted) break;
                    call([&] { ::DeleteObject(s.mask); });
                    if (pick(0, 1)) {
                        maskDeleted = true;  // below
                        break;
                    }
                    call([&] { ::SelectObject(maskIn, maskIn == from ? old : s.oldOther); });
                    maskIn = nullptr;
                    s.mask = MakeMask(random);  // likely in the freed memory
                    break;
                default:
                    anyCall();
                    break;
            }
        }
        if (picture == 0) {
            // The picture taken from the work bitmap itself: it shares the destination's memory.
            call([&] { ::BitBlt(s.work, r.left, r.top, w, h, s.work, sx % kW, sy, SRCERASE); });
        } else if (picture <= 4 && s.window) {
            call([&] { ::BitBlt(s.work, r.left, r.top, w, h, s.window, r.left, r.top, SRCERASE); });
        } else {
            call([&] { ::BitBlt(s.work, r.left, r.top, w, h, s.sheet, sx, sy, SRCERASE); });
        }
        if (maskIn) call([&] { ::SelectObject(maskIn, maskIn == from ? old : s.oldOther); });
        if (maskDeleted) s.mask = MakeMask(random);
        ::DeleteDC(from);
        call([&] { ::SelectClipRgn(s.work, nullptr); });
        ::DeleteObject(region);
    };

    for (int step = 0; step < 40; ++step) {
        switch (pick(0, 9)) {
            case 0:
            case 1:
            case 2:
            case 3: {  // compose a dirty rectangle: the background, then the sprites over it
                const int l = pick(-4, kW - 2), t = pick(-4, kH - 2);
                const RECT dirty{l, t, l + pick(1, 30), t + pick(1, 24)};
                call([&] {
                    ::BitBlt(s.work, dirty.left, dirty.top, dirty.right - dirty.left,
                             dirty.bottom - dirty.top, s.back,
                             dirty.left + pick(-1, 1) * pick(0, 2), dirty.top, SRCCOPY);
                });
                for (int n = pick(0, 4); n > 0; --n)
                    drawSprite(pick(-10, kW - 5), pick(-6, kH - 4), pick(0, 1), dirty,
                               pick(0, 3) == 0 ? pick(1, 3) : 0);
                if (s.window && pick(0, 2) != 0) {
                    // The rectangle shown where it lies, as a frame is; presented now or later.
                    call([&] {
                        ::BitBlt(s.window, dirty.left, dirty.top, dirty.right - dirty.left,
                                 dirty.bottom - dirty.top, s.work, dirty.left, dirty.top, SRCCOPY);
                    });
                    if (pick(0, 1)) call([] { ::GdiFlush(); });
                }
                break;
            }
            case 4: {  // a sprite with no copy before it
                const RECT all{0, 0, kW, kH};
                drawSprite(pick(-10, kW - 5), pick(-6, kH - 4), pick(0, 1), all,
                           pick(0, 1) ? pick(1, 3) : 0);
                break;
            }
            case 5:  // the work bitmap is drawn into another way
                call([&] {
                    ::PatBlt(s.work, pick(0, kW - 1), pick(0, kH - 1), pick(1, 12), pick(1, 12),
                             DSTINVERT);
                });
                break;
            default:
                anyCall();
                break;
        }
    }
    Result result = Collect(s);
    FreeScene(s);
    return result;
}

TEST_P(HeldBackDrawing, LeavesThePixelsOfTheCallsDrawnOneByOne) { ExpectSameAsOneByOne(false, 60); }

TEST_P(HeldBackDrawing, LeavesThePixelsOfTheCallsDrawnOneByOneWithAWindow) {
    ExpectSameAsOneByOne(true, 60);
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

// What a held copy and a held mask erase read stays as it was when they were asked for, however
// the bitmaps they read are written or freed before the picture erase: each case leaves the
// pixels it leaves when everything held is resolved before it.
TEST_P(HeldBackDrawing, HeldBlitsReadTheBitmapsAsTheyWereWhenAskedFor) {
    const struct {
        const char* name;
        void (*between)(Scene& s, HDC from, HGDIOBJ old);
    } kCases[] = {
        {"new pixels for the copy's source",
         [](Scene& s, HDC, HGDIOBJ) {
             ::SelectObject(s.back, s.oldBack);
             std::mt19937 random(3);
             gdi_test::Dib dib = RandomDib(random, kW, kH);
             ::SetDIBits(nullptr, s.backBitmap, 0, kH, dib.bits(), dib.info(), DIB_RGB_COLORS);
             s.oldBack = ::SelectObject(s.back, s.backBitmap);
         }},
        {"new pixels for the mask",
         [](Scene& s, HDC from, HGDIOBJ old) {
             ::SelectObject(from, old);
             std::mt19937 random(4);
             gdi_test::Dib dib = RandomDib(random, kSheetW, kSheetH);
             ::SetDIBits(nullptr, s.mask, 0, kSheetH, dib.bits(), dib.info(), DIB_RGB_COLORS);
         }},
        {"the copy's source deleted while selected, freed, its memory taken",
         [](Scene& s, HDC, HGDIOBJ) {
             ::DeleteObject(s.backBitmap);
             ::SelectObject(s.back, s.oldBack);
             s.backBitmap = ::CreateCompatibleBitmap(nullptr, kW, kH);  // black
             s.oldBack = ::SelectObject(s.back, s.backBitmap);
         }},
        {"the mask deleted while selected, freed, its memory taken",
         [](Scene& s, HDC from, HGDIOBJ old) {
             ::DeleteObject(s.mask);
             ::SelectObject(from, old);
             std::mt19937 random(5);
             s.mask = MakeMask(random);
         }},
    };
    for (const auto& c : kCases) {
        Result result[2];
        for (const bool resolveFirst : {false, true}) {
            Scene s = MakeScene(11);
            HDC from = ::CreateCompatibleDC(nullptr);
            HGDIOBJ old = ::SelectObject(from, s.mask);
            ::BitBlt(s.work, 0, 0, kW, kH, s.back, 0, 0, SRCCOPY);
            ::BitBlt(s.work, 4, 3, 20, kSheetH, from, 0, 0, SRCERASE);
            if (resolveFirst) ::GetPixel(s.work, 0, 0);
            c.between(s, from, old);
            ::BitBlt(s.work, 4, 3, 20, kSheetH, s.sheet, 0, 0, SRCERASE);
            const std::vector<COLORREF> work = Pixels(s.work);
            result[resolveFirst] = {{"work bitmap", kW, {work.begin(), work.end()}}};
            ::SelectObject(from, old);
            ::DeleteDC(from);
            FreeScene(s);
        }
        const std::string diff = FirstDifference(result[0], result[1]);
        EXPECT_TRUE(diff.empty()) << c.name << ": " << diff;
    }
}

// The picture erase that completes a held mask erase may take its picture from a window, whose
// pixels are the screen's or a bitmap's until they are read back: the pair must read them as the
// window shows them, presented or not.
TEST_P(HeldBackDrawing, APictureTakenFromAWindowIsWhatTheWindowShows) {
    for (const bool presented : {false, true}) {
        SCOPED_TRACE(presented ? "presented" : "not presented");
        Scene s = MakeScene(5);
        AddWindow(s);
        HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
        const RECT all{0, 0, kW, kH};
        ::FillRect(s.work, &all, red);
        ::DeleteObject(red);
        ::BitBlt(s.window, 0, 0, kW, kH, s.work, 0, 0, SRCCOPY);
        if (presented) ::GdiFlush();
        static const std::uint8_t kOpaque[2 * 16] = {};  // a 16 x 16 mask, all black
        HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, kOpaque);
        HDC from = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(from, mask);
        ::BitBlt(s.work, 4, 4, 16, 16, from, 0, 0, SRCERASE);
        ::BitBlt(s.work, 4, 4, 16, 16, s.window, 4, 4, SRCERASE);
        EXPECT_EQ(::GetPixel(s.work, 10, 10), RGB(255, 0, 0));
        EXPECT_EQ(::GetPixel(s.window, 10, 10), RGB(255, 0, 0));
        ::SelectObject(from, old);
        ::DeleteDC(from);
        ::DeleteObject(mask);
        FreeScene(s);
    }
}

INSTANTIATE_TEST_SUITE_P(BothDepths, HeldBackDrawing, ::testing::Values(32, 8),
                         gdi_test::DepthName);

}  // namespace
