// Blits: the raster operations bit by bit, format conversions, clipping, the two-blit
// transparent draw, and the fast paths against the reference on random inputs.
#include <gtest/gtest.h>

#include <random>

#include "gfx/Blit.h"
#include "gfx/BlitFastPaths.h"
#include "gfx/Display.h"
#include "tests/gfx/RasterTestSupport.h"

using gfx::IntRect;
using gfx::PixelFormat;
using gfx::RasterOp;
using gfx::Surface;

namespace {

Surface Filled(int w, int h, PixelFormat f, std::uint32_t v) {
    Surface s(w, h, f);
    s.Clear(v);
    return s;
}

const PixelFormat kFormats[] = {PixelFormat::Rgb32, PixelFormat::Indexed8, PixelFormat::Mono1};

}  // namespace

TEST(Blit, RasterOperationTruthTables) {
    struct Case {
        RasterOp op;
        int result[4];  // for (S, D) = (0,0), (0,1), (1,0), (1,1), 1 meaning white
    } cases[] = {
        {RasterOp::Copy, {0, 0, 1, 1}},   {RasterOp::And, {0, 0, 0, 1}},
        {RasterOp::Erase, {0, 0, 1, 0}},  {RasterOp::Paint, {0, 1, 1, 1}},
        {RasterOp::Invert, {0, 1, 1, 0}},
    };
    for (PixelFormat f : kFormats) {
        const std::uint32_t white = gfx::WhiteOf(f);
        for (const auto& c : cases)
            for (int k = 0; k < 4; ++k) {
                const Surface src = Filled(3, 2, f, (k & 2) ? white : 0);
                Surface dst = Filled(3, 2, f, (k & 1) ? white : 0);
                gfx::Blit(dst, 0, 0, src, 0, 0, 3, 2, c.op, gfx::BoundsOf(dst));
                ASSERT_EQ(dst.PixelAt(2, 1), c.result[k] ? white : 0u)
                    << "format " << int(f) << " op " << int(c.op) << " case " << k;
            }
    }
}

TEST(Blit, OperationsAreBitwiseOnPixelValues) {
    const Surface src = Filled(1, 1, PixelFormat::Rgb32, 0x00F0F00Fu);
    Surface dst = Filled(1, 1, PixelFormat::Rgb32, 0x00FF00FFu);
    gfx::Blit(dst, 0, 0, src, 0, 0, 1, 1, RasterOp::Erase, gfx::BoundsOf(dst));
    EXPECT_EQ(dst.PixelAt(0, 0), 0x0000F000u);  // S & ~D, the top byte staying 0
    const Surface s8 = Filled(1, 1, PixelFormat::Indexed8, 0xC3);
    Surface d8 = Filled(1, 1, PixelFormat::Indexed8, 0x5A);
    gfx::Blit(d8, 0, 0, s8, 0, 0, 1, 1, RasterOp::And, gfx::BoundsOf(d8));
    EXPECT_EQ(d8.PixelAt(0, 0), 0x42u);
}

TEST(Blit, MonochromeSourceGivesBlackAndAllOnes) {
    Surface mono(2, 1, PixelFormat::Mono1);
    mono.SetPixelAt(1, 0, 1);
    for (PixelFormat f : {PixelFormat::Rgb32, PixelFormat::Indexed8}) {
        Surface dst = Filled(2, 1, f, 0x55);
        gfx::Blit(dst, 0, 0, mono, 0, 0, 2, 1, RasterOp::Copy, gfx::BoundsOf(dst));
        EXPECT_EQ(dst.PixelAt(0, 0), 0u);
        EXPECT_EQ(dst.PixelAt(1, 0), gfx::WhiteOf(f));
    }
}

TEST(Blit, ColourSourceOntoMonochromeIsWhiteOnlyForWhite) {
    Surface rgb(3, 1, PixelFormat::Rgb32);
    rgb.SetPixelAt(0, 0, 0x00FFFFFF);
    rgb.SetPixelAt(1, 0, 0x00FFFFFE);
    Surface mono = Filled(3, 1, PixelFormat::Mono1, 1);
    gfx::Blit(mono, 0, 0, rgb, 0, 0, 3, 1, RasterOp::Copy, gfx::BoundsOf(mono));
    EXPECT_EQ(mono.PixelAt(0, 0), 1u);
    EXPECT_EQ(mono.PixelAt(1, 0), 0u);
    EXPECT_EQ(mono.PixelAt(2, 0), 0u);
}

// The sprite draw: the mask with SRCERASE, then the image with SRCERASE. Where the mask is white
// the destination survives (the image being white there); elsewhere the image shows.
TEST(Blit, TwoBlitTransparentDrawKeepsTheDestinationWhereTheMaskIsWhite) {
    std::mt19937 rng(21);
    for (PixelFormat f : {PixelFormat::Rgb32, PixelFormat::Indexed8}) {
        const int w = 23, h = 7;
        Surface mask = raster_test::RandomSurface(rng, w, h, PixelFormat::Mono1);
        Surface image = raster_test::RandomSurface(rng, w, h, f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (mask.PixelAt(x, y)) image.SetPixelAt(x, y, gfx::WhiteOf(f));
        const Surface before = raster_test::RandomSurface(rng, w + 4, h + 4, f);
        Surface dst = before;
        gfx::Blit(dst, 2, 2, mask, 0, 0, w, h, RasterOp::Erase, gfx::BoundsOf(dst));
        gfx::Blit(dst, 2, 2, image, 0, 0, w, h, RasterOp::Erase, gfx::BoundsOf(dst));
        for (int y = 0; y < h + 4; ++y)
            for (int x = 0; x < w + 4; ++x) {
                const bool inside = x >= 2 && x < w + 2 && y >= 2 && y < h + 2;
                const std::uint32_t want = inside && !mask.PixelAt(x - 2, y - 2)
                                               ? image.PixelAt(x - 2, y - 2)
                                               : before.PixelAt(x, y);
                ASSERT_EQ(dst.PixelAt(x, y), want)
                    << "format " << int(f) << " at " << x << "," << y;
            }
    }
}

TEST(Blit, ClippingLimitsEveryWriteAndReportsTheWrittenRectangle) {
    const Surface src = Filled(10, 10, PixelFormat::Rgb32, 0x123456);
    struct Case {
        const char* what;
        int dx, dy, sx, sy, w, h;
        IntRect clip, written;
    } cases[] = {
        {"clip rectangle", 0, 0, 0, 0, 8, 8, {2, 3, 5, 6}, {2, 3, 5, 6}},
        {"destination edge", 6, 6, 0, 0, 10, 10, {0, 0, 100, 100}, {6, 6, 8, 8}},
        {"negative destination", -3, -2, 0, 0, 5, 5, {0, 0, 8, 8}, {0, 0, 2, 3}},
        {"source edge", 0, 0, 7, 8, 5, 5, {0, 0, 8, 8}, {0, 0, 3, 2}},
        {"negative source", 0, 0, -2, -1, 4, 4, {0, 0, 8, 8}, {2, 1, 4, 4}},
        {"disjoint clip", 0, 0, 0, 0, 4, 4, {5, 5, 8, 8}, {}},
        {"extreme coordinates", 2147483000, 0, -2147483000, 0, 2147483647, 3, {0, 0, 8, 8}, {}},
        {"negative size", 0, 0, 0, 0, -4, 4, {0, 0, 8, 8}, {}},
    };
    for (const auto& c : cases) {
        Surface dst(8, 8, PixelFormat::Rgb32);
        const IntRect r =
            gfx::Blit(dst, c.dx, c.dy, src, c.sx, c.sy, c.w, c.h, RasterOp::Copy, c.clip);
        EXPECT_EQ(r, c.written) << c.what;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(dst.PixelAt(x, y), c.written.contains(x, y) ? 0x123456u : 0u)
                    << c.what << " at " << x << "," << y;
    }
}

TEST(Blit, OverlappingSourceAndDestinationReadTheOriginalPixels) {
    std::mt19937 rng(8);
    for (PixelFormat f : kFormats)
        for (int trial = 0; trial < 50; ++trial) {
            Surface a = raster_test::RandomSurface(rng, 30, 20, f);
            Surface b = a;
            const int dx = int(rng() % 12), dy = int(rng() % 8), sx = int(rng() % 12),
                      sy = int(rng() % 8);
            const RasterOp op = RasterOp(rng() % 5);
            gfx::Blit(a, dx, dy, a, sx, sy, 18, 12, op, gfx::BoundsOf(a));
            gfx::BlitReference(b, dx, dy, b, sx, sy, 18, 12, op, gfx::BoundsOf(b));
            ASSERT_EQ(raster_test::Difference(a, b), "")
                << "format " << int(f) << " trial " << trial;
        }
}

// Every fast path must equal the reference, at random sizes, offsets, clips, formats and
// operations. The source and destination start as random pixels. Run once for each build of the
// loops: the best one for this processor (the AVX2 clones on an AVX2 machine) and the plain one.
class BlitLoopsTest : public ::testing::TestWithParam<gfx::BlitLoops> {
protected:
    void SetUp() override {
        saved_ = gfx::CurrentBlitLoops();
        gfx::SetBlitLoops(GetParam());
    }
    void TearDown() override { gfx::SetBlitLoops(saved_); }

private:
    gfx::BlitLoops saved_ = gfx::BlitLoops::Best;
};

INSTANTIATE_TEST_SUITE_P(Builds, BlitLoopsTest,
                         ::testing::Values(gfx::BlitLoops::Best, gfx::BlitLoops::Plain),
                         [](const auto& info) {
                             return info.param == gfx::BlitLoops::Plain ? "Plain" : "Best";
                         });

TEST_P(BlitLoopsTest, FastPathsEqualTheReferenceOnRandomInputs) {
    gfx::Display::Reset(32);
    std::mt19937 rng(20240611);
    const std::pair<PixelFormat, PixelFormat> pairs[] = {
        {PixelFormat::Rgb32, PixelFormat::Rgb32},       {PixelFormat::Mono1, PixelFormat::Rgb32},
        {PixelFormat::Indexed8, PixelFormat::Indexed8}, {PixelFormat::Mono1, PixelFormat::Indexed8},
        {PixelFormat::Mono1, PixelFormat::Mono1},       {PixelFormat::Rgb32, PixelFormat::Mono1},
        {PixelFormat::Indexed8, PixelFormat::Rgb32},    {PixelFormat::Indexed8, PixelFormat::Mono1},
    };
    for (const auto& [sf, df] : pairs)
        for (int trial = 0; trial < 300; ++trial) {
            auto dim = [&](int max) { return 1 + int(rng() % unsigned(max)); };
            const Surface src = raster_test::RandomSurface(rng, dim(70), dim(30), sf);
            const Surface start = raster_test::RandomSurface(rng, dim(70), dim(30), df);
            const int dx = int(rng() % 90) - 10, dy = int(rng() % 40) - 5;
            const int sx = int(rng() % 90) - 10, sy = int(rng() % 40) - 5;
            const int w = int(rng() % 80), h = int(rng() % 35);
            const int cl = int(rng() % 40) - 5, ct = int(rng() % 20) - 5;
            const IntRect clip{cl, ct, cl + int(rng() % 80), ct + int(rng() % 40)};
            const RasterOp op = RasterOp(rng() % 5);
            Surface fast = start, reference = start;
            const IntRect a = gfx::Blit(fast, dx, dy, src, sx, sy, w, h, op, clip);
            const IntRect b = gfx::BlitReference(reference, dx, dy, src, sx, sy, w, h, op, clip);
            ASSERT_EQ(raster_test::Difference(fast, reference), "")
                << "formats " << int(sf) << "->" << int(df) << " trial " << trial;
            ASSERT_EQ(a, b) << "written rectangle, trial " << trial;
        }
}

TEST(Fill, FillsAndInvertsInsideTheClip) {
    Surface s = Filled(6, 4, PixelFormat::Indexed8, 0x0F);
    EXPECT_EQ(gfx::FillRect(s, {-2, 1, 3, 9}, 0, {1, 0, 6, 3}), (IntRect{1, 1, 3, 3}));
    EXPECT_EQ(gfx::InvertRect(s, {2, 0, 4, 1}, gfx::BoundsOf(s)), (IntRect{2, 0, 4, 1}));
    EXPECT_EQ(s.PixelAt(0, 1), 0x0Fu);
    EXPECT_EQ(s.PixelAt(1, 1), 0u);
    EXPECT_EQ(s.PixelAt(2, 2), 0u);
    EXPECT_EQ(s.PixelAt(1, 3), 0x0Fu);
    EXPECT_EQ(s.PixelAt(2, 0), 0xF0u);
}

TEST(Surface, CopiesOwnTheirPixelsAndWrappedCopiesShareThem) {
    Surface a(4, 4, PixelFormat::Rgb32);
    Surface b = a;
    b.SetPixelAt(1, 1, 7);
    EXPECT_EQ(a.PixelAt(1, 1), 0u);
    Surface moved = std::move(b);
    EXPECT_EQ(moved.PixelAt(1, 1), 7u);
    EXPECT_TRUE(b.empty());
    std::uint32_t memory[4] = {};
    Surface w = Surface::Wrap(memory, 2, 2, 8);
    Surface w2 = w;
    w2.SetPixelAt(1, 1, 9);
    EXPECT_EQ(memory[3], 9u);
}
