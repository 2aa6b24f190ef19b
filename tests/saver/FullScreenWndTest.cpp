// The full-screen window's message table: what ends the saver, what it refuses, and what still
// reaches the scene's own procedure.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/WinUser.h"
#include "saver/FullScreenWnd.h"
#include "tests/saver/SaverTestSupport.h"

namespace {

// Records every message that reaches the scene's procedure behind the full-screen table.
class RecordingFullScreenWnd : public CFullScreenWnd {
public:
    explicit RecordingFullScreenWnd(std::vector<MSG>* log) : m_log(log) {}
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        m_log->push_back(MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}});
        return CFullScreenWnd::OnWndMsg(message, wParam, lParam, pResult);
    }

private:
    std::vector<MSG>* m_log;
};

class FullScreenWndTest : public saver_test::SaverFixture {
protected:
    FullScreenWndTest() {
        ::SetCursorPos(300, 200);
        wnd = new RecordingFullScreenWnd(&reached);
        created = wnd->CreateFullScreen();
        hwnd = wnd->m_hWnd;
        windowsToDestroy.push_back(hwnd);
        saver_test::DrainMessages();
        reached.clear();
        // Showing the window under the pointer gave it a first mouse move; these tests drive the
        // first move themselves (FullScreenPointerTest covers the one from the platform).
        g_bFirstCursorSeen = 0;
    }
    // The window logs into `reached`, so it goes before that member does.
    ~FullScreenWndTest() override {
        if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
        saver_test::DrainMessages();
    }

    // Runs the queue; true while the window still exists.
    bool StillRunning() {
        test_support::PumpMessages();
        return ::IsWindow(hwnd) != FALSE;
    }

    bool Reached(UINT message, WPARAM wParam) const {
        for (const MSG& m : reached)
            if (m.message == message && m.wParam == wParam) return true;
        return false;
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessage(hwnd, message, wParam, lParam);
    }

    void MovePointerBy(int dx, int dy) {
        POINT p;
        ::GetCursorPos(&p);
        ::SetCursorPos(p.x + dx, p.y + dy);
        Send(WM_MOUSEMOVE);
    }

    std::vector<MSG> reached;
    RecordingFullScreenWnd* wnd = nullptr;
    BOOL created = FALSE;
    HWND hwnd = nullptr;
};

TEST_F(FullScreenWndTest, CoversTheScreenTopmostWithoutParent) {
    ASSERT_TRUE(created);
    RECT rect;
    ::GetWindowRect(hwnd, &rect);
    EXPECT_EQ(CRect(rect), CRect(0, 0, kScreenWidth, kScreenHeight));
    EXPECT_NE(::GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(DWORD(::GetWindowLong(hwnd, GWL_STYLE)) & (WS_POPUP | WS_CHILD), WS_POPUP);
    EXPECT_EQ(::GetParent(hwnd), nullptr);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
}

TEST_F(FullScreenWndTest, FirstMouseMoveNeverCloses) {
    ::SetCursorPos(600, 10);  // far from where the pointer was when the saver started
    Send(WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(StillRunning());
    EXPECT_EQ(g_bFirstCursorSeen, 1);
    EXPECT_EQ(g_ptFirstCursor, CPoint(600, 10));
    EXPECT_TRUE(Reached(WM_MOUSEMOVE, 0)) << "the move still reaches the scene";
}

struct MoveCase {
    const char* name;
    std::vector<POINT> moves;  // relative to the previous position, one WM_MOUSEMOVE each
    bool closes;
};

class FullScreenMoveTest : public FullScreenWndTest,
                           public ::testing::WithParamInterface<MoveCase> {};

TEST_P(FullScreenMoveTest, CityBlockDistanceFromTheFirstPosition) {
    Send(WM_MOUSEMOVE);  // takes the first position
    const MoveCase& c = GetParam();
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
        ASSERT_TRUE(StillRunning()) << "closed before move " << i;
        MovePointerBy(c.moves[i].x, c.moves[i].y);
    }
    EXPECT_EQ(StillRunning(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FullScreenMoveTest,
    ::testing::Values(
        MoveCase{"TwoAcrossOneDownStays", {{2, 1}}, false},
        MoveCase{"TwoAcrossTwoDownCloses", {{2, 2}}, true},
        MoveCase{"ThreeUpStays", {{0, -3}}, false}, MoveCase{"FourLeftCloses", {{-4, 0}}, true},
        MoveCase{"FourSinglePixelStepsCloseOnTheFourth", {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, true},
        MoveCase{"WobbleWithinThreeStays", {{3, 0}, {-6, 0}, {3, 3}, {0, -6}, {1, 4}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreenWndTest, FourthSinglePixelStepIsTheOneThatCloses) {
    Send(WM_MOUSEMOVE);
    for (int i = 0; i < 3; ++i) {
        MovePointerBy(1, 0);
        ASSERT_TRUE(StillRunning()) << "step " << i + 1;
    }
    MovePointerBy(1, 0);
    EXPECT_FALSE(StillRunning());
}

TEST_F(FullScreenWndTest, DeactivationTakesTheFirstPositionAndNeverClosesAlone) {
    Send(WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(g_bFirstCursorSeen, 1);
    EXPECT_EQ(g_ptFirstCursor, CPoint(300, 200));
    Send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(StillRunning());
    EXPECT_TRUE(Reached(WM_ACTIVATEAPP, 0));
}

TEST_F(FullScreenWndTest, DeactivationClosesOnceThePointerHasMovedAway) {
    Send(WM_MOUSEMOVE);
    ::SetCursorPos(305, 200);  // no move message arrives
    Send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(StillRunning());
}

TEST_F(FullScreenWndTest, ActivationDoesNotTestMovement) {
    Send(WM_MOUSEMOVE);
    ::SetCursorPos(320, 220);
    Send(WM_ACTIVATE, 1, 0);
    Send(WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(StillRunning());
}

TEST_F(FullScreenWndTest, RefusedSystemCommandsReturnZeroAndStayHere) {
    const WPARAM refused[] = {SC_SCREENSAVE, SC_CLOSE};
    for (WPARAM command : refused) {
        EXPECT_EQ(Send(WM_SYSCOMMAND, command), 0);
        EXPECT_FALSE(Reached(WM_SYSCOMMAND, command)) << std::hex << command;
    }
    EXPECT_TRUE(StillRunning());
}

TEST_F(FullScreenWndTest, OtherSystemCommandsReachTheScene) {
    // Values that differ from the refused ones only in their low four bits are not refused.
    const WPARAM passed[] = {SC_SCREENSAVE | 1, SC_KEYMENU, 0xF000};
    for (WPARAM command : passed) {
        Send(WM_SYSCOMMAND, command);
        EXPECT_TRUE(Reached(WM_SYSCOMMAND, command)) << std::hex << command;
    }
    EXPECT_TRUE(StillRunning());
    // The platform's default handling takes SC_CLOSE | 2 as a close.
    Send(WM_SYSCOMMAND, SC_CLOSE | 2);
    EXPECT_TRUE(Reached(WM_SYSCOMMAND, SC_CLOSE | 2));
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(FullScreenWndTest, NeverShownAsInactive) {
    EXPECT_EQ(Send(WM_NCACTIVATE, 0), 0);
    EXPECT_FALSE(Reached(WM_NCACTIVATE, 0));
    EXPECT_EQ(Send(WM_NCACTIVATE, 1), TRUE);
    EXPECT_TRUE(Reached(WM_NCACTIVATE, 1));
}

struct ButtonCase {
    const char* name;
    UINT message;
    POINT start;
    POINT end;
};

class FullScreenButtonTest : public FullScreenWndTest,
                             public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(FullScreenButtonTest, NudgesThePointerAndCloses) {
    const ButtonCase& c = GetParam();
    ::SetCursorPos(c.start.x, c.start.y);
    Send(c.message, 0, 0);
    POINT p;
    ::GetCursorPos(&p);
    EXPECT_EQ(CPoint(p), CPoint(c.end));
    EXPECT_TRUE(Reached(c.message, 0)) << "the press still reaches the scene";
    EXPECT_FALSE(StillRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, FullScreenButtonTest,
    ::testing::Values(ButtonCase{"Left", WM_LBUTTONDOWN, {100, 100}, {101, 99}},
                      ButtonCase{"Right", WM_RBUTTONDOWN, {100, 100}, {101, 99}},
                      ButtonCase{"Middle", WM_MBUTTONDOWN, {100, 100}, {101, 99}},
                      // In the bottom-right corner the first move is blocked both ways.
                      ButtonCase{"BlockedCorner", WM_LBUTTONDOWN, {639, 479}, {638, 478}},
                      // At the right edge only x is blocked: no step back to the left.
                      ButtonCase{"BlockedRightEdge", WM_LBUTTONDOWN, {639, 100}, {639, 99}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreenWndTest, ButtonReleaseAndCharacterDoNotClose) {
    const UINT ignored[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_LBUTTONDBLCLK, WM_CHAR, WM_KEYUP};
    for (UINT message : ignored) Send(message, 'A', 0);
    EXPECT_TRUE(StillRunning());
}

class FullScreenKeyTest : public FullScreenWndTest,
                          public ::testing::WithParamInterface<std::pair<UINT, WPARAM>> {};

TEST_P(FullScreenKeyTest, AnyKeyCloses) {
    Send(GetParam().first, GetParam().second, 0);
    EXPECT_TRUE(Reached(GetParam().first, GetParam().second));
    EXPECT_FALSE(StillRunning());
}

INSTANTIATE_TEST_SUITE_P(Keys, FullScreenKeyTest,
                         ::testing::Values(std::pair<UINT, WPARAM>{WM_KEYDOWN, VK_SPACE},
                                           std::pair<UINT, WPARAM>{WM_KEYDOWN, 'Q'},
                                           std::pair<UINT, WPARAM>{WM_SYSKEYDOWN, VK_MENU},
                                           std::pair<UINT, WPARAM>{WM_SYSKEYDOWN, VK_F10}));

// Real input through the platform: the Alt key arrives as a system key and still ends it.
TEST_F(FullScreenWndTest, AltFromTheDisplayEndsTheSaver) {
    backend::Event key;
    key.type = backend::EventType::KeyDown;
    key.window = screen.backend().WindowIds().back();
    key.vk = VK_MENU;
    key.modifiers = backend::kModAlt;
    screen.backend().PushEvent(key);
    EXPECT_FALSE(test_support::RunFor(50));
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(FullScreenWndTest, ClosingPostsQuitAndDeletesTheWindow) {
    Send(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(::IsWindow(hwnd)) << "the close is posted, not sent";
    EXPECT_FALSE(test_support::RunFor(10)) << "the quit message arrives";
    EXPECT_FALSE(::IsWindow(hwnd));
}

}  // namespace
