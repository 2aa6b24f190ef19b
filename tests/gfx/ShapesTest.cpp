// Rectangles and rounded rectangles with inside-frame pens.
#include <gtest/gtest.h>

#include "gfx/Blit.h"
#include "gfx/Shapes.h"

using gfx::IntRect;
using gfx::Outline;
using gfx::PixelFormat;
using gfx::Surface;

namespace {

// The pixels of row y as a string of one character per distinct value.
std::string Row(const Surface& s, int y, int x0, int x1) {
    std::string r;
    for (int x = x0; x < x1; ++x) r += char('0' + s.PixelAt(x, y));
    return r;
}
std::string Column(const Surface& s, int x, int y0, int y1) {
    std::string r;
    for (int y = y0; y < y1; ++y) r += char('0' + s.PixelAt(x, y));
    return r;
}

}  // namespace

TEST(Shapes, RectangleOutlineLiesInsideWithExactWidthAndNoFill) {
    Surface s(20, 16, PixelFormat::Indexed8);
    s.Clear(9);
    gfx::DrawRoundRect(s, {2, 3, 15, 13}, 0, 0, Outline{3, 1}, std::nullopt, gfx::BoundsOf(s));
    EXPECT_EQ(Row(s, 8, 0, 20), "99111999999911199999");
    EXPECT_EQ(Column(s, 8, 0, 16), "9991119999111999");
    EXPECT_EQ(Row(s, 3, 0, 20), "99111111111111199999");
}

// The sprite border: three inside-frame round rectangles of widths 5, 3 and 1, each one pixel
// further in. A straight side then shows outer, middle, inner, middle, outer, one pixel each.
TEST(Shapes, NestedBorderPensShowOnePixelOfEachOnStraightSides) {
    for (int radius : {0, 4, 10}) {
        Surface s(60, 40, PixelFormat::Indexed8);
        s.Clear(9);
        IntRect r{5, 5, 55, 35};
        gfx::DrawRoundRect(s, r, 2 * radius, 2 * radius, Outline{5, 1}, std::nullopt,
                           gfx::BoundsOf(s));
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        gfx::DrawRoundRect(s, r, 2 * radius - 2, 2 * radius - 2, Outline{3, 2}, std::nullopt,
                           gfx::BoundsOf(s));
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        gfx::DrawRoundRect(s, r, 2 * radius - 4, 2 * radius - 4, Outline{1, 3}, std::nullopt,
                           gfx::BoundsOf(s));
        EXPECT_EQ(Row(s, 20, 3, 12), "991232199") << "radius " << radius;
        EXPECT_EQ(Row(s, 20, 49, 58), "912321999") << "radius " << radius;
        EXPECT_EQ(Column(s, 30, 3, 12), "991232199") << "radius " << radius;
        EXPECT_EQ(Column(s, 30, 29, 38), "912321999") << "radius " << radius;
    }
}

TEST(Shapes, RoundedCornersStayInsideTheRectangleAndAreSymmetric) {
    Surface s(40, 30, PixelFormat::Indexed8);
    const IntRect r{3, 2, 35, 27};
    gfx::DrawRoundRect(s, r, 16, 12, Outline{2, 1}, std::nullopt, gfx::BoundsOf(s));
    int drawn = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const auto v = s.PixelAt(x, y);
            if (!v) continue;
            ++drawn;
            ASSERT_TRUE(r.contains(x, y)) << x << "," << y;
            // Mirror images across both axes of the rectangle.
            ASSERT_EQ(s.PixelAt(r.left + r.right - 1 - x, y), v) << x << "," << y;
            ASSERT_EQ(s.PixelAt(x, r.top + r.bottom - 1 - y), v) << x << "," << y;
        }
    EXPECT_GT(drawn, 0);
    // The corner itself is cut off, the middle of each side is drawn.
    EXPECT_EQ(s.PixelAt(3, 2), 0u);
    EXPECT_EQ(s.PixelAt(19, 2), 1u);
    EXPECT_EQ(s.PixelAt(3, 14), 1u);
}

TEST(Shapes, FillPaintsInsideTheOutlineOrTheWholeShapeWithoutAPen) {
    Surface s(12, 10, PixelFormat::Rgb32);
    gfx::DrawRoundRect(s, {1, 1, 11, 9}, 0, 0, Outline{2, 5}, 7u, gfx::BoundsOf(s));
    EXPECT_EQ(s.PixelAt(1, 1), 5u);
    EXPECT_EQ(s.PixelAt(2, 4), 5u);
    EXPECT_EQ(s.PixelAt(3, 3), 7u);
    EXPECT_EQ(s.PixelAt(8, 6), 7u);
    EXPECT_EQ(s.PixelAt(9, 6), 5u);
    Surface t(12, 10, PixelFormat::Rgb32);
    gfx::DrawRoundRect(t, {1, 1, 11, 9}, 0, 0, std::nullopt, 7u, gfx::BoundsOf(t));
    EXPECT_EQ(t.PixelAt(1, 1), 7u);
    EXPECT_EQ(t.PixelAt(10, 8), 7u);
    EXPECT_EQ(t.PixelAt(11, 9), 0u);
}

TEST(Shapes, ClipAndOversizedPensAreHonoured) {
    Surface s(10, 10, PixelFormat::Mono1);
    gfx::DrawRoundRect(s, {0, 0, 10, 10}, 0, 0, Outline{100, 1}, std::nullopt, {0, 0, 5, 10});
    EXPECT_EQ(Row(s, 5, 0, 10), "1111100000");
    Surface t(10, 10, PixelFormat::Mono1);
    gfx::DrawRoundRect(t, {-2147483647, 0, 2147483647, 4}, 2147483647, 9, Outline{2147483647, 1},
                       std::nullopt, gfx::BoundsOf(t));
    EXPECT_EQ(Row(t, 0, 0, 10), "1111111111");
    EXPECT_EQ(Row(t, 4, 0, 10), "0000000000");
}
