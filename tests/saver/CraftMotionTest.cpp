// The bounce and wrap rules of one animation step, in a 640 x 480 window.
#include <gtest/gtest.h>

#include "saver/CraftMotion.h"

namespace {

struct MotionCase {
    const char* name;
    BOOL bounce;
    int width, height;  // window
    int cx, cy;         // craft
    int x, y, vx, vy;   // before the step
    int xAfter, yAfter, vxAfter, vyAfter;
};

const MotionCase kCases[] = {
    // Bounce: the right edge turns a craft whose right side has reached it.
    {"BounceBeforeRightEdge", TRUE, 640, 480, 100, 60, 537, 100, 3, 0, 540, 100, 3, 0},
    {"BounceAtRightEdge", TRUE, 640, 480, 100, 60, 540, 100, 3, 0, 537, 100, -3, 0},
    {"BounceOvershootsByOne", TRUE, 640, 480, 100, 60, 538, 100, 3, 0, 541, 100, 3, 0},
    {"BounceBackFromOvershoot", TRUE, 640, 480, 100, 60, 541, 100, 3, 0, 538, 100, -3, 0},
    // Bounce: the left edge turns a craft only once it has passed it.
    {"BounceReachesLeftEdge", TRUE, 640, 480, 100, 60, 0, 100, -2, 0, -2, 100, -2, 0},
    {"BouncePastLeftEdge", TRUE, 640, 480, 100, 60, -2, 100, -2, 0, 0, 100, 2, 0},
    {"BounceAtBottomEdge", TRUE, 640, 480, 100, 60, 50, 420, 0, 2, 50, 418, 0, -2},
    {"BouncePastTopEdge", TRUE, 640, 480, 100, 60, 50, -1, 0, -3, 50, 2, 0, 3},
    {"BounceCornerReversesBoth", TRUE, 640, 480, 100, 60, 540, 420, 3, 2, 537, 418, -3, -2},
    // A window narrower and lower than the craft: both tests hold and the reversals cancel.
    {"BounceInTooSmallWindow", TRUE, 50, 30, 100, 60, -1, -1, 3, 1, 2, 0, 3, 1},
    {"BounceStandingStill", TRUE, 640, 480, 100, 60, 10, 10, 0, 0, 10, 10, 0, 0},
    // Wrap: leaving on the right puts the right side on the left edge, then moves on.
    {"WrapAtRightEdge", FALSE, 640, 480, 100, 60, 640, 100, 3, 0, -97, 100, 3, 0},
    {"WrapJustInsideRightEdge", FALSE, 640, 480, 100, 60, 639, 100, 3, 0, 642, 100, 3, 0},
    {"WrapReachesLeftLimit", FALSE, 640, 480, 100, 60, -100, 100, -3, 0, -103, 100, -3, 0},
    {"WrapPastLeftLimit", FALSE, 640, 480, 100, 60, -103, 100, -3, 0, 637, 100, -3, 0},
    {"WrapAtBottomEdge", FALSE, 640, 480, 100, 60, 10, 480, 0, 2, 10, -58, 0, 2},
    {"WrapPastTopLimit", FALSE, 640, 480, 100, 60, 10, -61, 0, -1, 10, 479, 0, -1},
    {"WrapVerticalOnly", FALSE, 640, 480, 100, 60, 10, 10, 0, 3, 10, 13, 0, 3},
};

class CraftMotionTest : public ::testing::TestWithParam<MotionCase> {};

TEST_P(CraftMotionTest, OneStep) {
    const MotionCase& c = GetParam();
    CPoint pos(c.x, c.y);
    CSize velocity(c.vx, c.vy);
    craft_motion::Advance(pos, velocity, CSize(c.cx, c.cy), CRect(0, 0, c.width, c.height),
                          c.bounce);
    EXPECT_EQ(pos.x, c.xAfter);
    EXPECT_EQ(pos.y, c.yAfter);
    EXPECT_EQ(velocity.cx, c.vxAfter);
    EXPECT_EQ(velocity.cy, c.vyAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, CraftMotionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bouncing keeps a craft of a fitting size within one speed of the window for ever.
TEST(CraftMotionLongRun, BouncingCraftNeverStraysFurtherThanItsSpeed) {
    const CRect bounds(0, 0, 640, 480);
    const CSize size(120, 70);
    CPoint pos(300, 200);
    CSize velocity(3, -2);
    for (int step = 0; step < 5000; ++step) {
        craft_motion::Advance(pos, velocity, size, bounds, TRUE);
        ASSERT_GE(pos.x, -3);
        ASSERT_LE(pos.x + size.cx, 640 + 2);
        ASSERT_GE(pos.y, -2);
        ASSERT_LE(pos.y + size.cy, 480 + 1);
    }
}

}  // namespace
