// The damage a Wayland commit names: only what lies on the surface, and a list of stale areas
// that stays short without forgetting any.
#include <gtest/gtest.h>

#include <climits>

#include "platform/backend/wayland/WaylandDamage.h"

namespace {

using backend::BRect;
using backend::wayland::AddAreas;
using backend::wayland::BoundingBox;
using backend::wayland::ClipToSurface;

bool Same(const BRect& a, const BRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

struct ClipCase {
    BRect in;
    bool kept;
    BRect out;
};

class DamageClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(DamageClip, RectanglesAreClippedToTheSurface) {
    const ClipCase& c = GetParam();
    const std::vector<BRect> out = ClipToSurface(&c.in, 1, 100, 50);
    ASSERT_EQ(out.size(), c.kept ? 1u : 0u);
    if (c.kept) {
        EXPECT_TRUE(Same(out[0], c.out))
            << out[0].x << "," << out[0].y << " " << out[0].w << "x" << out[0].h;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamageClip,
    ::testing::Values(ClipCase{{10, 10, 20, 20}, true, {10, 10, 20, 20}},
                      ClipCase{{-5, -5, 20, 20}, true, {0, 0, 15, 15}},
                      ClipCase{{90, 40, 20, 20}, true, {90, 40, 10, 10}},
                      ClipCase{{0, 0, 1000, 1000}, true, {0, 0, 100, 50}},
                      ClipCase{{100, 0, 5, 5}, false, {}}, ClipCase{{0, 50, 5, 5}, false, {}},
                      ClipCase{{-10, 0, 10, 5}, false, {}}, ClipCase{{5, 5, 0, 5}, false, {}},
                      ClipCase{{5, 5, -3, 5}, false, {}},
                      // Sums past the int range must not wrap into the surface.
                      ClipCase{{INT_MAX - 1, 0, INT_MAX, 5}, false, {}},
                      ClipCase{{INT_MIN, 0, INT_MAX, 5}, false, {}}));

TEST(WaylandDamage, AShortListKeepsItsAreasAndALongOneBecomesTheirBox) {
    std::vector<BRect> areas;
    AddAreas(&areas, {BRect{0, 0, 10, 10}, BRect{2, 2, 3, 3}}, 4);
    ASSERT_EQ(areas.size(), 1u) << "an area inside one already listed adds nothing";
    AddAreas(&areas, {BRect{50, 20, 5, 5}, BRect{30, 40, 2, 2}}, 4);
    EXPECT_EQ(areas.size(), 3u);
    AddAreas(&areas, {BRect{70, 0, 1, 1}, BRect{0, 45, 1, 1}}, 4);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_TRUE(Same(areas[0], BRect{0, 0, 71, 46}));
    EXPECT_TRUE(Same(BoundingBox({}), BRect{}));
}

}  // namespace
