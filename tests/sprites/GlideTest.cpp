// Glide: the path, the pause after every step, the swap of destination and start, the toggle,
// the refusal of an undefined destination; and the busy wait that paces it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/AfxMessageBox.h"
#include "platform/win/WinBase.h"
#include "tests/sprites/SpriteSceneFixture.h"

namespace {

using sprite_test::SpriteScene;

struct Pause {
    CPoint pos;
    int ms;
    bool queueEmpty;
    std::uint32_t shownAtCorner;  // what the display shows under the sprite's first opaque pixel
};
std::vector<Pause> g_pauses;
SpriteScene* g_scene = nullptr;
CSprite* g_glider = nullptr;

void RecordPause(int ms) {
    const CSprite* s = g_glider;
    const int x = s->m_ptPos.x + 1, y = s->m_ptPos.y;  // (1, 0) of every frame is opaque
    g_pauses.push_back(
        {s->m_ptPos, ms, g_pActiveSpriteWnd->m_dirtyList.IsEmpty() != FALSE, g_scene->Shown(x, y)});
}

std::vector<std::string> g_messages;
int RecordMessage(const char* text, UINT type) {
    // An OK button (the low four bits) and the framework's exclamation mark.
    const bool okWithExclamation =
        (type & 0xF) == MB_OK && (type & MB_ICONMASK) == MB_ICONEXCLAMATION;
    g_messages.push_back(std::string(text) + (okWithExclamation ? " [OK]" : " [?]"));
    return IDOK;
}

class Glide : public ::testing::Test {
protected:
    void SetUp() override {
        g_scene = &scene;
        g_pauses.clear();
        g_messages.clear();
        CSprite::SetWaitHook(RecordPause);
        AfxSetMessageBoxHook(RecordMessage);
        sprite = scene.AddSprite(0, 0, 0);
        g_glider = sprite;
        scene.wnd->m_bSceneReady = TRUE;
        scene.wnd->ClearDirtyRects();
    }
    void TearDown() override {
        CSprite::SetWaitHook(nullptr);
        AfxSetMessageBoxHook(nullptr);
        g_scene = nullptr;
        g_glider = nullptr;
    }
    std::vector<CPoint> Path() const {
        std::vector<CPoint> path;
        for (const Pause& p : g_pauses) path.push_back(p.pos);
        return path;
    }

    SpriteScene scene{32, 200, 150, 80, 12, CSize(4, 1)};
    CSprite* sprite = nullptr;
};

TEST_F(Glide, VisitsEveryStepAndPausesAfterEach) {
    struct Case {
        const char* what;
        CPoint start, dest;
        int step;
        std::vector<CPoint> pauses;
    };
    const Case cases[] = {
        {"horizontal axis longer", {0, 0}, {10, 4}, 3, {{0, 0}, {3, 1}, {6, 2}, {9, 3}}},
        {"negative, truncated toward zero",
         {0, 0},
         {-10, -4},
         3,
         {{0, 0}, {-3, -1}, {-6, -2}, {-9, -3}}},
        {"back from elsewhere", {20, 20}, {10, 16}, 3, {{20, 20}, {17, 19}, {14, 18}, {11, 17}}},
        {"vertical axis longer", {0, 0}, {4, 10}, 3, {{0, 0}, {1, 3}, {2, 6}, {3, 9}}},
        {"equal magnitudes take the horizontal",
         {5, 5},
         {8, 2},
         1,
         {{5, 5}, {6, 4}, {7, 3}, {8, 2}}},
        {"step longer than the way", {0, 0}, {10, 0}, 50, {{0, 0}}},
        {"step exactly the way", {0, 0}, {6, 3}, 6, {{0, 0}, {6, 3}}},
        {"lowest defined destination", {0, 0}, {-100, -100}, 40, {{0, 0}, {-40, -40}, {-80, -80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sprite->MoveTo(c.start, FALSE);
        sprite->SetDestination(c.dest);
        sprite->SetGlideToggle(FALSE);
        scene.wnd->ClearDirtyRects();
        g_pauses.clear();

        sprite->Glide(c.step);
        EXPECT_EQ(Path(), c.pauses);
        for (const Pause& p : g_pauses) EXPECT_EQ(p.ms, 10);
        EXPECT_EQ(sprite->m_ptPos, c.dest);
        EXPECT_EQ(sprite->GetDestination(), c.start);
        EXPECT_TRUE(sprite->GetGlideToggle());
        EXPECT_TRUE(scene.wnd->m_dirtyList.IsEmpty());  // the last move was flushed too
    }
}

// The glide does not return to the message loop, so each step must be on the display, not only
// in the window's pixels, when its pause begins.
TEST_F(Glide, EachStepIsOnTheDisplayBeforeItsPause) {
    scene.PaintAll();  // the starting position is on the screen before the first pause
    sprite->SetDestination(40, 16);
    sprite->Glide(10);
    ASSERT_EQ(g_pauses.size(), 5u);
    // The sheet's frame 0 has colours 20 to 22; (1, 0) of a cell has colour 21.
    for (const Pause& p : g_pauses) {
        EXPECT_TRUE(p.queueEmpty);
        EXPECT_EQ(p.shownAtCorner, sprite_test::EntryRgb(21)) << p.pos.x << "," << p.pos.y;
    }
    // The final jump to the destination is drawn with no pause after it; the message loop
    // presents it.
    test_support::PumpMessages();
    sprite_test::Expected e = scene.BackgroundOnly();
    scene.Expect(e, *sprite, CRect(0, 0, 200, 150));
    EXPECT_EQ(scene.ShownMismatches(e), 0);
}

TEST_F(Glide, SecondGlideGoesBackAndTogglesAgain) {
    sprite->SetDestination(10, 4);
    sprite->Glide(3);
    sprite->Glide(3);
    EXPECT_EQ(sprite->m_ptPos, CPoint(0, 0));
    EXPECT_EQ(sprite->GetDestination(), CPoint(10, 4));
    EXPECT_FALSE(sprite->GetGlideToggle());
    EXPECT_EQ(Path(), (std::vector<CPoint>{
                          {0, 0}, {3, 1}, {6, 2}, {9, 3}, {10, 4}, {7, 3}, {4, 2}, {1, 1}}));
}

TEST_F(Glide, StepBelowOneIsTakenAsOne) {
    for (int step : {0, -5}) {
        sprite->MoveTo(0, 0, FALSE);
        sprite->SetDestination(5, 2);
        g_pauses.clear();
        sprite->Glide(step);
        EXPECT_EQ(Path(), (std::vector<CPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}}))
            << step;
    }
}

TEST_F(Glide, UndefinedDestinationShowsTheMessageAndChangesNothing) {
    const CPoint undefined[] = {CPoint(-101, 0), CPoint(0, -101), CPoint(-500, -500)};
    sprite->MoveTo(7, 8, FALSE);
    scene.wnd->ClearDirtyRects();
    // Never set: a new sprite's destination counts as undefined.
    sprite->Glide(3);
    for (const CPoint& d : undefined) {
        sprite->SetDestination(d);
        sprite->Glide(3);
        EXPECT_EQ(sprite->GetDestination(), d);
    }
    EXPECT_EQ(g_messages,
              std::vector<std::string>(4, "Error - destination is out of range/undefined [OK]"));
    EXPECT_TRUE(g_pauses.empty());
    EXPECT_EQ(sprite->m_ptPos, CPoint(7, 8));
    EXPECT_FALSE(sprite->GetGlideToggle());
    EXPECT_TRUE(scene.wnd->m_dirtyList.IsEmpty());
}

TEST_F(Glide, OnItsDestinationNothingHappens) {
    sprite->MoveTo(12, 3, FALSE);
    sprite->SetDestination(12, 3);
    scene.wnd->ClearDirtyRects();
    sprite->Glide(3);
    EXPECT_TRUE(g_pauses.empty());
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(sprite->GetDestination(), CPoint(12, 3));
    EXPECT_FALSE(sprite->GetGlideToggle());
    EXPECT_TRUE(scene.wnd->m_dirtyList.IsEmpty());
}

// Without the hook the glide really spins: four pauses of 10 ms of the fake clock.
TEST_F(Glide, PausesSpinOnTheTickCount) {
    CSprite::SetWaitHook(nullptr);
    scene.backend().SetClockStepPerRead(1);
    sprite->SetDestination(10, 4);
    const DWORD start = ::GetTickCount();
    sprite->Glide(3);
    const DWORD elapsed = ::GetTickCount() - start;
    scene.backend().SetClockStepPerRead(0);
    EXPECT_GE(elapsed, 40u);
    EXPECT_LT(elapsed, 60u);
    EXPECT_EQ(sprite->m_ptPos, CPoint(10, 4));
}

TEST(WaitMilliseconds, ReturnsOnceTheTickCountHasAdvancedAcrossItsWrap) {
    for (std::uint32_t startTick : {100000u, 0xFFFFFFFAu}) {
        test_support::HeadlessScreen screen(64, 48, startTick);
        screen.backend().SetClockStepPerRead(1);
        const DWORD before = ::GetTickCount();
        CSprite::WaitMilliseconds(10);
        const DWORD after = ::GetTickCount();
        EXPECT_GE(DWORD(after - before), 10u) << startTick;
        EXPECT_LE(DWORD(after - before), 13u) << startTick;
        screen.backend().tickReads = 0;
        CSprite::WaitMilliseconds(0);
        EXPECT_EQ(screen.backend().tickReads, 2);  // one read to start, one to see it is over
    }
}

}  // namespace
