// The dirty-rectangle queue: which rectangles merge into the head and which become entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprites/Sprite.h"
#include "sprites/SpriteWnd.h"

namespace {

std::vector<CRect> Queue(const CSpriteWnd& wnd) {
    std::vector<CRect> rects;
    POSITION pos = wnd.m_dirtyList.GetHeadPosition();
    while (pos) rects.emplace_back(*static_cast<const RECT*>(wnd.m_dirtyList.GetNext(pos)));
    return rects;
}

struct QueueCase {
    const char* name;
    std::vector<CRect> queued;    // in queuing order
    std::vector<CRect> expected;  // head first
};

class DirtyQueue : public ::testing::TestWithParam<QueueCase> {};

TEST_P(DirtyQueue, MergesOnlyIntoTheHead) {
    CSpriteWnd wnd(FALSE);
    for (const CRect& r : GetParam().queued) wnd.QueueDirtyRect(r);
    EXPECT_EQ(Queue(wnd), GetParam().expected);
    wnd.ClearDirtyRects();
    EXPECT_TRUE(wnd.m_dirtyList.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyQueue,
    ::testing::Values(
        QueueCase{"OverlapGrowsTheHead",
                  {CRect(0, 0, 10, 10), CRect(5, 5, 15, 15)},
                  {CRect(0, 0, 15, 15)}},
        QueueCase{
            "OnePixelShared", {CRect(0, 0, 10, 10), CRect(9, 9, 20, 20)}, {CRect(0, 0, 20, 20)}},
        QueueCase{"ContainedLeavesTheHead",
                  {CRect(0, 0, 10, 10), CRect(2, 2, 3, 3)},
                  {CRect(0, 0, 10, 10)}},
        QueueCase{"TouchingHorizontallyIsNotMerged",
                  {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)},
                  {CRect(10, 0, 20, 10), CRect(0, 0, 10, 10)}},
        QueueCase{"TouchingVerticallyIsNotMerged",
                  {CRect(0, 0, 10, 10), CRect(0, 10, 10, 20)},
                  {CRect(0, 10, 10, 20), CRect(0, 0, 10, 10)}},
        QueueCase{"OverlapWithAnOlderEntryOnlyMakesANewHead",
                  {CRect(0, 0, 10, 10), CRect(50, 50, 60, 60), CRect(5, 5, 15, 15)},
                  {CRect(5, 5, 15, 15), CRect(50, 50, 60, 60), CRect(0, 0, 10, 10)}},
        QueueCase{"AGrownHeadIsNotComparedWithOlderEntries",
                  {CRect(0, 0, 10, 10), CRect(100, 100, 110, 110), CRect(5, 5, 105, 105)},
                  {CRect(5, 5, 110, 110), CRect(0, 0, 10, 10)}},
        QueueCase{"NullRectangleIsIgnored",
                  {CRect(0, 0, 0, 0), CRect(1, 1, 4, 4), CRect(0, 0, 0, 0)},
                  {CRect(1, 1, 4, 4)}},
        QueueCase{"OtherEmptyRectanglesAreEntries",
                  {CRect(5, 5, 5, 5), CRect(5, 5, 5, 5), CRect(0, 0, 10, 10), CRect(3, 3, 3, 8)},
                  {CRect(3, 3, 3, 8), CRect(0, 0, 10, 10), CRect(5, 5, 5, 5), CRect(5, 5, 5, 5)}},
        QueueCase{"NegativeCoordinates",
                  {CRect(-20, -20, -10, -10), CRect(-12, -12, 0, 0)},
                  {CRect(-20, -20, 0, 0)}}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

TEST(DirtyQueueActive, AddDirtyRectReachesOnlyTheActiveWindow) {
    CSpriteWnd a(FALSE), b(FALSE);
    g_pActiveSpriteWnd = nullptr;
    CSpriteWnd::AddDirtyRect(CRect(1, 1, 2, 2));
    g_pActiveSpriteWnd = &b;
    CSpriteWnd::AddDirtyRect(CRect(3, 3, 4, 4));
    EXPECT_TRUE(a.m_dirtyList.IsEmpty());
    EXPECT_EQ(Queue(b), std::vector<CRect>{CRect(3, 3, 4, 4)});
    g_pActiveSpriteWnd = nullptr;
}

TEST(DirtyQueueActive, DestroyingTheActiveWindowDetachesIt) {
    CSpriteWnd active(FALSE);
    g_pActiveSpriteWnd = &active;
    {
        CSpriteWnd other(FALSE);
        other.m_sprites.Add(new CSprite);
    }
    EXPECT_EQ(g_pActiveSpriteWnd, &active);  // another window's end leaves the active one
    {
        CSpriteWnd wnd(FALSE);
        g_pActiveSpriteWnd = &wnd;
        wnd.m_sprites.Add(new CSprite);
        CSpriteWnd::AddDirtyRect(CRect(1, 1, 2, 2));
    }
    EXPECT_EQ(g_pActiveSpriteWnd, nullptr);
    CSpriteWnd::AddDirtyRect(CRect(3, 3, 4, 4));  // must not reach the destroyed window
    CSpriteWnd::FlushDirtyRects();
    EXPECT_TRUE(active.m_dirtyList.IsEmpty());
}

}  // namespace
