// The sprite window on the headless screen: composition of the background and the sprites,
// presenting only what was queued, and painting everything.
#include <gtest/gtest.h>

#include "platform/afx/CWinApp.h"
#include "platform/win/WinUser.h"
#include "tests/sprites/SpriteSceneFixture.h"

namespace {

using sprite_test::Expected;
using sprite_test::SpriteScene;

constexpr int kW = 320, kH = 240;

class SpriteWndDepth : public ::testing::TestWithParam<int> {
protected:
    SpriteScene scene{GetParam(), kW, kH, 80, 12, CSize(4, 1)};
};

TEST_P(SpriteWndDepth, PaintComposesBackgroundAndSpritesInIndexOrder) {
    CSprite* low = scene.AddSprite(30, 25, 2);
    CSprite* high = scene.AddSprite(38, 29, 1);      // overlaps and covers the first
    CSprite* edge = scene.AddSprite(kW - 7, -5, 3);  // partly outside the window
    scene.AddSprite(100, 100, 0, TRUE);              // silhouette
    scene.wnd->m_bSceneReady = TRUE;
    scene.wnd->ClearDirtyRects();
    scene.wnd->QueueDirtyRect(CRect(1, 1, 5, 5));

    scene.wnd->InvalidateRect(nullptr, FALSE);
    scene.wnd->UpdateWindow();
    test_support::PumpMessages();

    Expected e = scene.BackgroundOnly();
    const CRect all(0, 0, kW, kH);
    scene.Expect(e, *low, all);
    scene.Expect(e, *high, all);
    scene.Expect(e, *edge, all);
    scene.Expect(e, *scene.wnd->m_sprites.GetSprite(3), all, true);
    EXPECT_EQ(scene.ShownMismatches(e), 0);
    EXPECT_EQ(scene.wnd->m_dirtyList.GetCount(), 1);  // painting leaves the queue alone
}

TEST_P(SpriteWndDepth, UntilTheSceneIsReadyOnlyTheBackgroundShows) {
    scene.AddSprite(30, 25, 2);
    scene.PaintAll();
    EXPECT_EQ(scene.ShownMismatches(scene.BackgroundOnly()), 0);
}

TEST_P(SpriteWndDepth, ComposeIsLimitedToItsRectangleAndTheSurface) {
    CSprite* s = scene.AddSprite(30, 25, 3);
    scene.wnd->m_bSceneReady = TRUE;
    scene.wnd->m_dcWork.PatBlt(0, 0, kW, kH, BLACKNESS);
    const CRect clip(35, 20, 50, 31);
    scene.wnd->ComposeRect(&clip);
    scene.wnd->ComposeRect(CRect(kW - 4, kH - 3, kW + 50, kH + 50));  // clipped to the surface
    scene.wnd->PresentRect(nullptr);
    test_support::PumpMessages();

    // Inside a composed rectangle the composition shows, outside the black left before.
    int bad = 0;
    Expected full = scene.BackgroundOnly();
    scene.Expect(full, *s, CRect(0, 0, kW, kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside =
                clip.PtInRect(CPoint(x, y)) || CRect(kW - 4, kH - 3, kW, kH).PtInRect(CPoint(x, y));
            const std::uint32_t want = inside ? full.Rgb(x, y) : 0u;
            if (scene.Shown(x, y) != want && bad++ == 0)
                ADD_FAILURE() << "at (" << x << ", " << y << ") shown " << std::hex
                              << scene.Shown(x, y) << " want " << want;
        }
    EXPECT_EQ(bad, 0);
}

TEST_P(SpriteWndDepth, FlushPresentsOnlyTheQueuedRectangles) {
    scene.PaintAll();  // the screen shows the background
    scene.wnd->m_bSceneReady = TRUE;
    CSprite* s = scene.AddSprite(200, 150, 1);
    // Change the background everywhere; only what is queued may reach the screen.
    scene.wnd->m_dcBack.PatBlt(0, 0, kW, kH, BLACKNESS);
    scene.wnd->ClearDirtyRects();
    const CRect a(10, 10, 40, 30), b(60, 5, 61, 200), empty(5, 5, 5, 5),
        outside(kW - 10, kH - 10, kW + 20, kH + 20);
    for (const CRect& r : {a, b, empty, outside}) CSpriteWnd::AddDirtyRect(r);
    s->MoveTo(201, 151, FALSE);  // queues the union of the old and the new rectangle
    ASSERT_EQ(scene.wnd->m_dirtyList.GetCount(), 5);
    scene.backend().lastFlushRects.clear();
    const int flushesBefore = scene.backend().flushCalls;

    CSpriteWnd::FlushDirtyRects();
    EXPECT_TRUE(scene.wnd->m_dirtyList.IsEmpty());
    test_support::PumpMessages();

    const CRect moved(200, 150, 221, 163);
    Expected composed(kW, kH, [](int, int) { return std::uint8_t(0); });
    scene.Expect(composed, *s, CRect(0, 0, kW, kH));
    const Expected before = scene.BackgroundOnly();
    int bad = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const CPoint p(x, y);
            const bool queued =
                a.PtInRect(p) || b.PtInRect(p) || outside.PtInRect(p) || moved.PtInRect(p);
            const std::uint32_t want = queued ? composed.Rgb(x, y) : before.Rgb(x, y);
            if (scene.Shown(x, y) != want && bad++ == 0)
                ADD_FAILURE() << "at (" << x << ", " << y << ") shown " << std::hex
                              << scene.Shown(x, y) << " want " << want;
        }
    EXPECT_EQ(bad, 0);
    // Nothing outside the queued rectangles was sent to the display.
    EXPECT_GT(scene.backend().flushCalls, flushesBefore);
    EXPECT_FALSE(scene.backend().lastFlushRects.empty());
    for (const backend::BRect& r : scene.backend().lastFlushRects) {
        const CRect presented(r.x, r.y, r.x + r.w, r.y + r.h);
        bool covered = false;
        for (const CRect& q : {a, b, outside, moved}) {
            CRect common;
            if (common.IntersectRect(presented, q) && common == presented) covered = true;
        }
        EXPECT_TRUE(covered) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST_P(SpriteWndDepth, FlushWithAnEmptyQueuePresentsNothing) {
    scene.PaintAll();
    const int before = scene.backend().presentCalls;
    scene.backend().presentedSinceFlush.clear();
    CSpriteWnd::FlushDirtyRects();
    test_support::PumpMessages();
    EXPECT_EQ(scene.backend().presentCalls, before);
    EXPECT_TRUE(scene.backend().presentedSinceFlush.empty());
}

TEST_P(SpriteWndDepth, MoveWithFlushDrawsEveryQueuedChange) {
    scene.wnd->m_bSceneReady = TRUE;
    CSprite* a = scene.AddSprite(10, 10, 0);
    CSprite* b = scene.AddSprite(150, 100, 2);
    scene.PaintAll();
    a->SetFrame(1, FALSE);  // queued by another sprite, drawn by b's flush
    b->MoveTo(160, 120, TRUE);
    EXPECT_TRUE(scene.wnd->m_dirtyList.IsEmpty());
    test_support::PumpMessages();
    Expected e = scene.BackgroundOnly();
    scene.Expect(e, *a, CRect(0, 0, kW, kH));
    scene.Expect(e, *b, CRect(0, 0, kW, kH));
    EXPECT_EQ(scene.ShownMismatches(e), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, SpriteWndDepth, ::testing::Values(8, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Depth" + std::to_string(info.param);
                         });

}  // namespace

namespace {

// What CreateSpriteWnd registered and made, read back from the platform.
struct Created {
    WNDCLASS wc{};
    CString className;
    CRect window, back, work;
    bool nativeBlankCursor = false;
};

Created Inspect(CSpriteWnd& wnd, backend::HeadlessBackend& screen) {
    Created c;
    c.className = g_lpszSpriteWndClass;
    EXPECT_TRUE(::GetClassInfo(AfxGetInstanceHandle(), g_lpszSpriteWndClass, &c.wc));
    char name[256] = {};
    ::GetClassName(wnd.m_hWnd, name, sizeof name);
    EXPECT_EQ(CString(name), g_lpszSpriteWndClass);
    wnd.GetWindowRect(&c.window);
    wnd.m_dcBack.GetClipBox(&c.back);
    wnd.m_dcWork.GetClipBox(&c.work);
    if (!(wnd.GetStyle() & WS_CHILD))
        c.nativeBlankCursor = screen.Window(screen.WindowIds().back())->blankCursor;
    return c;
}

// The first creation in the process fixes the class, and so the pointer, for every later one.
class SpriteWndCreate : public ::testing::Test {
protected:
    void SetUp() override { g_lpszSpriteWndClass.Empty(); }
    void TearDown() override { g_lpszSpriteWndClass.Empty(); }
    test_support::HeadlessScreen screen{640, 480};
};

TEST_F(SpriteWndCreate, TopLevelFirstRegistersTheBlankCursorForEveryLaterWindow) {
    CSpriteWnd top(FALSE);
    ASSERT_TRUE(top.CreateSpriteWnd(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, CRect(10, 20, 170, 140),
                                    nullptr));
    const Created c = Inspect(top, screen.backend());
    const HCURSOR blank = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(132));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(c.wc.hCursor, blank);
    EXPECT_EQ(c.wc.style, UINT(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(c.wc.hbrBackground, nullptr);
    EXPECT_EQ(c.wc.hIcon, nullptr);
    EXPECT_TRUE(c.nativeBlankCursor);  // the pointer is invisible over the saver
    EXPECT_EQ(c.window, CRect(10, 20, 170, 140));
    EXPECT_EQ(top.GetStyle() & (WS_POPUP | WS_VISIBLE), DWORD(WS_POPUP | WS_VISIBLE));
    // Both surfaces have the window's size.
    EXPECT_EQ(c.back, CRect(0, 0, 160, 120));
    EXPECT_EQ(c.work, CRect(0, 0, 160, 120));

    // A later child window is of the same class, so it keeps the blank cursor.
    CSpriteWnd child(FALSE);
    ASSERT_TRUE(child.CreateSpriteWnd(0, WS_CHILD | WS_VISIBLE, CRect(5, 6, 55, 46), &top));
    const Created later = Inspect(child, screen.backend());
    EXPECT_EQ(later.className, c.className);
    EXPECT_EQ(later.wc.hCursor, blank);
    EXPECT_EQ(child.GetParent(), &top);
    EXPECT_EQ(later.back, CRect(0, 0, 50, 40));
    child.DestroyWindow();
    top.DestroyWindow();
}

TEST_F(SpriteWndCreate, ChildFirstRegistersNoCursorForEveryLaterWindow) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 0, 0,
                                300, 200, nullptr, nullptr));
    CRect client;
    parent.GetClientRect(&client);
    CSpriteWnd child(FALSE);
    ASSERT_TRUE(child.CreateSpriteWnd(0, WS_CHILD | WS_VISIBLE, client, &parent));
    const Created c = Inspect(child, screen.backend());
    EXPECT_EQ(c.wc.hCursor, nullptr);  // a child sets no pointer shape of its own
    EXPECT_EQ(c.wc.style, UINT(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(c.back, CRect(0, 0, client.Width(), client.Height()));

    CSpriteWnd top(FALSE);
    ASSERT_TRUE(
        top.CreateSpriteWnd(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, CRect(0, 0, 64, 48), nullptr));
    const Created later = Inspect(top, screen.backend());
    EXPECT_EQ(later.className, c.className);
    EXPECT_EQ(later.wc.hCursor, nullptr);
    EXPECT_FALSE(later.nativeBlankCursor);
    top.DestroyWindow();
    child.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
