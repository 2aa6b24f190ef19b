// The two erases of a transparent draw done as one pass: against the two blits on random
// pixels, clips and placements (sources of different sizes and overlapping memory included), and
// through the GDI functions, where the mask erase is held back until the picture erase comes:
// every other access in between sees the mask erase done, as if nothing were held back.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "gfx/Blit.h"
#include "gfx/BlitFastPaths.h"
#include "gfx/MaskedErasePair.h"
#include "platform/win/WinGdi.h"
#include "tests/support/TestSupport.h"

using gfx::IntRect;
using gfx::PixelFormat;
using gfx::RasterOp;
using gfx::Surface;

namespace {

Surface Random(int w, int h, PixelFormat f, std::mt19937& random) {
    Surface s(w, h, f);
    const std::uint32_t white = gfx::WhiteOf(f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = random() & white;
            if (f == PixelFormat::Mono1) v = random() & 1u;
            s.SetPixelAt(x, y, v);
        }
    return s;
}

bool SamePixels(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) return false;
    return true;
}

}  // namespace

namespace {

void ExpectTheTwoErasesWritten() {
    std::mt19937 random(2024);
    for (PixelFormat f : {PixelFormat::Rgb32, PixelFormat::Indexed8}) {
        for (int round = 0; round < 400; ++round) {
            const int dw = 1 + int(random() % 90), dh = 1 + int(random() % 40);
            Surface dst = Random(dw, dh, f, random);
            // The mask is sometimes smaller than the picture, so the two clip differently.
            const int iw = 1 + int(random() % 100), ih = 1 + int(random() % 50);
            const bool smallerMask = random() % 4 == 0;
            const Surface mask =
                Random(smallerMask ? std::max(1, iw - 5) : iw, ih, PixelFormat::Mono1, random);
            const Surface image = Random(iw, ih, f, random);
            auto pick = [&](int lo, int hi) { return lo + int(random() % unsigned(hi - lo + 1)); };
            const int dx = pick(-20, dw), dy = pick(-20, dh), sx = pick(-10, iw),
                      sy = pick(-10, ih);
            const int w = pick(0, 110), h = pick(0, 60);
            const IntRect clip{pick(-5, dw), pick(-5, dh), pick(0, dw + 5), pick(0, dh + 5)};

            Surface expected = dst;
            gfx::Blit(expected, dx, dy, mask, sx, sy, w, h, RasterOp::Erase, clip);
            gfx::Blit(expected, dx, dy, image, sx, sy, w, h, RasterOp::Erase, clip);
            gfx::BlitMaskedErasePair(dst, dx, dy, mask, sx, sy, image, sx, sy, w, h, clip);
            ASSERT_TRUE(SamePixels(dst, expected)) << "format " << int(f) << " round " << round;
        }
    }
}

}  // namespace

// The pair over a copy not yet made writes, inside any part of its one-pass rectangle, what the
// copy and then the pair write there, and nothing outside it.
void ExpectThePairOverACopyWritesTheCopyThenThePair() {
    std::mt19937 random(4242);
    for (PixelFormat f : {PixelFormat::Rgb32, PixelFormat::Indexed8}) {
        for (int round = 0; round < 300; ++round) {
            auto pick = [&](int lo, int hi) { return lo + int(random() % unsigned(hi - lo + 1)); };
            const int dw = pick(1, 90), dh = pick(1, 40);
            Surface dst = Random(dw, dh, f, random);
            const Surface under = Random(dw + 6, dh + 4, f, random);
            const int ux = pick(0, 6), uy = pick(0, 4);
            const int iw = pick(1, 100), ih = pick(1, 50);
            const Surface mask = Random(iw, ih, PixelFormat::Mono1, random);
            const Surface image = Random(iw, ih, f, random);
            const int dx = pick(-20, dw), dy = pick(-20, dh), sx = pick(-10, iw),
                      sy = pick(-10, ih), w = pick(0, 110), h = pick(0, 60);
            const IntRect clip = gfx::BoundsOf(dst);
            const std::optional<IntRect> pass = gfx::MaskedErasePairOnePassRect(
                dst, dx, dy, mask, sx, sy, image, sx, sy, w, h, clip);
            ASSERT_TRUE(pass.has_value());
            if (pass->empty()) continue;
            const IntRect part{pick(pass->left, pass->right - 1), pick(pass->top, pass->bottom - 1),
                               pass->right - pick(0, pass->width() / 2),
                               pass->bottom - pick(0, pass->height() / 2)};
            if (part.empty()) continue;

            Surface expected = dst;
            gfx::Blit(expected, part.left, part.top, under, part.left + ux, part.top + uy,
                      part.width(), part.height(), RasterOp::Copy, part);
            gfx::BlitMaskedErasePair(expected, dx, dy, mask, sx, sy, image, sx, sy, w, h, part);
            gfx::BlitMaskedErasePairOver(dst, dx, dy, mask, sx, sy, image, sx, sy, part, under, ux,
                                         uy);
            ASSERT_TRUE(SamePixels(dst, expected)) << "format " << int(f) << " round " << round;
        }
    }
}

TEST(MaskedErasePair, OverACopyWritesTheCopyThenThePair) {
    ExpectThePairOverACopyWritesTheCopyThenThePair();
    const gfx::BlitLoops before = gfx::CurrentBlitLoops();
    gfx::SetBlitLoops(gfx::BlitLoops::Plain);
    ExpectThePairOverACopyWritesTheCopyThenThePair();
    gfx::SetBlitLoops(before);
}

TEST(MaskedErasePair, WritesWhatTheTwoErasesWrite) { ExpectTheTwoErasesWritten(); }

// The generic loops, which run without AVX2 or under ORVANDEL_BLIT=plain, on any machine.
TEST(MaskedErasePair, ThePlainLoopsWriteWhatTheTwoErasesWrite) {
    const gfx::BlitLoops before = gfx::CurrentBlitLoops();
    gfx::SetBlitLoops(gfx::BlitLoops::Plain);
    ExpectTheTwoErasesWritten();
    gfx::SetBlitLoops(before);
}

TEST(MaskedErasePair, ASourceSharingTheDestinationsMemoryIsReadAsBefore) {
    std::mt19937 random(7);
    Surface dst = Random(64, 32, PixelFormat::Rgb32, random);
    const Surface mask = Random(64, 32, PixelFormat::Mono1, random);
    Surface expected = dst;
    const Surface imageOfExpected =
        Surface::Wrap(expected.Row32(0), 64, 32, expected.strideBytes());
    gfx::Blit(expected, 3, 2, mask, 0, 0, 40, 20, RasterOp::Erase, gfx::BoundsOf(expected));
    gfx::Blit(expected, 3, 2, imageOfExpected, 10, 5, 40, 20, RasterOp::Erase,
              gfx::BoundsOf(expected));
    const Surface imageOfDst = Surface::Wrap(dst.Row32(0), 64, 32, dst.strideBytes());
    gfx::BlitMaskedErasePair(dst, 3, 2, mask, 0, 0, imageOfDst, 10, 5, 40, 20, gfx::BoundsOf(dst));
    EXPECT_TRUE(SamePixels(dst, expected));
}

// Through GDI, at 32 bits: a destination of colour D, a mask transparent (white) on its left
// half, and a picture of colour P. Drawn through the mask the left half shows P & D, the right P.
class HeldBackEraseTest : public ::testing::Test {
protected:
    static constexpr COLORREF kD = RGB(0x0F, 0xF0, 0x3C);
    static constexpr COLORREF kP = RGB(0x80, 0x40, 0x20);
    static constexpr COLORREF kPAndD = RGB(0x00, 0x40, 0x20);
    static constexpr COLORREF kBlack = RGB(0, 0, 0);
    static constexpr COLORREF kWhite = RGB(255, 255, 255);

    HeldBackEraseTest() {
        dst = ::CreateCompatibleDC(nullptr);
        dstBitmap = ::CreateCompatibleBitmap(nullptr, 8, 4);
        ::SelectObject(dst, dstBitmap);
        Fill(dst, kD);
        src = ::CreateCompatibleDC(nullptr);
        static const std::uint8_t kMaskBits[] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0};
        mask = ::CreateBitmap(8, 4, 1, 1, kMaskBits);
        image = ::CreateCompatibleBitmap(nullptr, 8, 4);
        HDC fill = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(fill, image);
        Fill(fill, kP);
        ::SelectObject(fill, old);
        ::DeleteDC(fill);
    }
    ~HeldBackEraseTest() override {
        ::DeleteDC(dst);
        ::DeleteDC(src);
        for (HGDIOBJ o : {HGDIOBJ(dstBitmap), HGDIOBJ(mask), HGDIOBJ(image)}) ::DeleteObject(o);
    }
    static void Fill(HDC dc, COLORREF colour, int width = 8) {
        HBRUSH brush = ::CreateSolidBrush(colour);
        RECT r{0, 0, width, 4};
        ::FillRect(dc, &r, brush);
        ::DeleteObject(brush);
    }
    void Erase(HBITMAP from, int x = 0) {
        HGDIOBJ old = ::SelectObject(src, from);
        ::BitBlt(dst, x, 0, 8 - x, 4, src, 0, 0, SRCERASE);
        ::SelectObject(src, old);
    }

    test_support::HeadlessScreen screen{64, 64};
    HDC dst = nullptr, src = nullptr;
    HBITMAP dstBitmap = nullptr, mask = nullptr, image = nullptr;
};

TEST_F(HeldBackEraseTest, BothErasesTogetherDrawThePictureThroughItsMask) {
    Erase(mask);
    Erase(image);
    EXPECT_EQ(::GetPixel(dst, 1, 1), kPAndD);
    EXPECT_EQ(::GetPixel(dst, 6, 1), kP);
}

TEST_F(HeldBackEraseTest, EveryAccessBetweenTheErasesSeesTheMaskEraseDone) {
    // A read: the mask erase alone gives ~D on the left and black on the right.
    Erase(mask);
    EXPECT_EQ(::GetPixel(dst, 1, 1), RGB(0xF0, 0x0F, 0xC3));
    EXPECT_EQ(::GetPixel(dst, 6, 1), kBlack);

    // A write of white over the left half between the two: the mask erase comes first, so the
    // picture erase meets white there (P & ~white = black), and black on the right (P).
    Fill(dst, kD);
    Erase(mask);
    Fill(dst, kWhite, 4);
    Erase(image);
    EXPECT_EQ(::GetPixel(dst, 1, 1), kBlack);
    EXPECT_EQ(::GetPixel(dst, 6, 1), kP);
}

TEST_F(HeldBackEraseTest, AnEraseElsewhereIsNotJoinedToTheHeldOne) {
    Erase(mask);
    Erase(image, 1);  // one pixel to the right: a separate blit after the mask erase
    // Column 0 had only the mask erase; columns 1-3 the mask erase (~D) then P & ~~D = P & D;
    // columns 4-7 black then P.
    EXPECT_EQ(::GetPixel(dst, 0, 1), RGB(0xF0, 0x0F, 0xC3));
    EXPECT_EQ(::GetPixel(dst, 2, 1), kPAndD);
    EXPECT_EQ(::GetPixel(dst, 6, 1), kP);
}

TEST_F(HeldBackEraseTest, DeletingTheMaskBetweenStillDrawsWhatWasAsked) {
    Erase(mask);
    ::DeleteObject(mask);
    mask = nullptr;
    Erase(image);
    EXPECT_EQ(::GetPixel(dst, 1, 1), kPAndD);
    EXPECT_EQ(::GetPixel(dst, 6, 1), kP);
}
