// Cutting a rectangle by others: on random layouts, every pixel of the area lies in exactly one
// part, marked covered exactly when some covering rectangle holds it, and nothing outside the
// area is reported.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gfx/RectCover.h"

TEST(RectCover, EveryPixelLiesInOnePartThatSaysWhetherItIsCovered) {
    std::mt19937 random(31);
    auto pick = [&](int lo, int hi) { return lo + int(random() % unsigned(hi - lo + 1)); };
    for (int round = 0; round < 500; ++round) {
        const gfx::IntRect area{pick(0, 10), pick(0, 10), pick(11, 40), pick(11, 30)};
        const int n = pick(0, gfx::kMaxCovers);
        std::vector<gfx::IntRect> covers;
        for (int i = 0; i < n; ++i) {
            const int l = pick(-5, 40), t = pick(-5, 30);
            covers.push_back({l, t, l + pick(0, 20), t + pick(0, 15)});  // some empty
        }
        std::vector<int> seen(50 * 40, 0);
        std::vector<int> covered(50 * 40, -1);
        gfx::ForEachCoverPart(area, covers.data(), n, [&](const gfx::IntRect& p, bool c) {
            ASSERT_FALSE(p.empty());
            ASSERT_EQ(p.intersected(area), p);
            for (int y = p.top; y < p.bottom; ++y)
                for (int x = p.left; x < p.right; ++x) {
                    ++seen[std::size_t(y * 50 + x)];
                    covered[std::size_t(y * 50 + x)] = c ? 1 : 0;
                }
        });
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                bool inSome = false;
                for (const gfx::IntRect& c : covers) inSome = inSome || c.contains(x, y);
                ASSERT_EQ(seen[std::size_t(y * 50 + x)], 1) << round << " at " << x << "," << y;
                ASSERT_EQ(covered[std::size_t(y * 50 + x)], inSome ? 1 : 0) << round;
            }
    }
}
