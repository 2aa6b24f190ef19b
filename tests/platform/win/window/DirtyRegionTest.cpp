// The dirty region: the rectangles it keeps are disjoint and cover exactly the pixels added, for
// the common additions (overlapping nothing, inside a kept rectangle, covering one) and for random
// ones; past its bound it still covers every pixel added.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/win/window/DirtyRegion.h"

namespace {

constexpr int kGrid = 48;

using Pixels = std::vector<bool>;

Pixels Paint(const std::vector<RECT>& rects) {
    Pixels p(kGrid * kGrid, false);
    for (const RECT& r : rects)
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, kGrid); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, kGrid); ++x)
                p[std::size_t(y) * kGrid + x] = true;
    return p;
}

// Every kept rectangle is non-empty and no two share a pixel.
::testing::AssertionResult Disjoint(const win::DirtyRegion& region) {
    const std::vector<RECT> kept(region.begin(), region.end());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const RECT& a = kept[i];
        if (a.left >= a.right || a.top >= a.bottom)
            return ::testing::AssertionFailure() << "empty rectangle " << i;
        for (std::size_t j = i + 1; j < kept.size(); ++j) {
            const RECT& b = kept[j];
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                return ::testing::AssertionFailure()
                       << "rectangles " << i << " and " << j << " overlap";
        }
    }
    return ::testing::AssertionSuccess();
}

struct AddCase {
    const char* name;
    std::vector<RECT> added;
    std::size_t expectedRects;
};

class DirtyRegionAddTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(DirtyRegionAddTest, KeepsDisjointRectanglesOfExactlyTheAddedPixels) {
    const AddCase& c = GetParam();
    win::DirtyRegion region;
    for (const RECT& r : c.added) region.Add(r);
    EXPECT_TRUE(Disjoint(region));
    EXPECT_EQ(Paint({region.begin(), region.end()}), Paint(c.added));
    EXPECT_EQ(region.size(), c.expectedRects);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyRegionAddTest,
    ::testing::Values(
        AddCase{"Empty", {{5, 5, 5, 9}, {7, 3, 2, 8}}, 0},
        AddCase{"ApartFromAll", {{0, 0, 4, 4}, {10, 0, 14, 4}, {0, 10, 4, 14}, {4, 4, 8, 8}}, 4},
        AddCase{"InsideAKeptOne", {{0, 0, 4, 4}, {10, 10, 30, 30}, {12, 12, 20, 20}}, 2},
        AddCase{"InsideTheLastOfMany",
                {{0, 0, 2, 2}, {4, 0, 6, 2}, {8, 0, 10, 2}, {20, 20, 40, 40}, {25, 25, 26, 26}},
                4},
        AddCase{"EqualToAKeptOne", {{0, 0, 4, 4}, {10, 10, 20, 20}, {10, 10, 20, 20}}, 2},
        AddCase{"CoversKeptOnes",
                {{0, 0, 4, 4}, {12, 12, 14, 14}, {16, 11, 18, 13}, {10, 10, 20, 20}},
                2},
        AddCase{"OverlapsOneAfterSeveralApart",
                {{0, 0, 2, 2}, {4, 0, 6, 2}, {10, 10, 20, 20}, {15, 15, 25, 25}},
                5},
        AddCase{"InsideTwoKeptOnesTogether", {{0, 0, 10, 10}, {10, 0, 20, 10}, {5, 2, 15, 8}}, 2},
        AddCase{"AcrossTheEdge", {{-5, -5, 5, 5}, {0, 0, 10, 10}}, 3}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return info.param.name; });

TEST(DirtyRegionTest, RandomAdditionsKeepDisjointRectanglesOfExactlyTheAddedPixels) {
    std::mt19937 random(77);
    auto coordinate = [&] { return std::uniform_int_distribution<int>(-2, kGrid + 2)(random); };
    for (int run = 0; run < 300; ++run) {
        win::DirtyRegion region;
        std::vector<RECT> added;
        const int count = std::uniform_int_distribution<int>(1, 24)(random);
        for (int i = 0; i < count; ++i) {
            const int x = coordinate(), y = coordinate();
            const int w = std::uniform_int_distribution<int>(0, 16)(random);
            const int h = std::uniform_int_distribution<int>(0, 16)(random);
            added.push_back({x, y, x + w, y + h});
            region.Add(added.back());
            ASSERT_TRUE(Disjoint(region)) << "run " << run << ", addition " << i;
            ASSERT_EQ(Paint({region.begin(), region.end()}), Paint(added))
                << "run " << run << ", addition " << i;
        }
    }
}

TEST(DirtyRegionTest, PastItsBoundCoversEveryAddedPixelWithFewerRectangles) {
    // Single pixels on every other column and row: none overlaps another, so each is kept until
    // the bound is passed.
    win::DirtyRegion region;
    std::vector<RECT> added;
    for (int y = 0; y < kGrid && added.size() <= win::DirtyRegion::kMaxRects; y += 2)
        for (int x = 0; x < kGrid && added.size() <= win::DirtyRegion::kMaxRects; x += 2) {
            added.push_back({x, y, x + 1, y + 1});
            region.Add(added.back());
        }
    ASSERT_GT(added.size(), win::DirtyRegion::kMaxRects);
    EXPECT_TRUE(Disjoint(region));
    EXPECT_LT(region.size(), added.size());
    const Pixels drawn = Paint(added), kept = Paint({region.begin(), region.end()});
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i]) {
            ASSERT_TRUE(kept[i]) << "pixel " << i % kGrid << "," << i / kGrid;
        }
    }
}

}  // namespace
