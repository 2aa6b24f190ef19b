// The pointer when the full-screen saver appears: the platform tells a window that appears under
// the pointer where the pointer is, so the saver's reference point is where the pointer was when
// it started, and the first real move of more than 3 pixels ends it.
#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/win/WinUser.h"
#include "saver/FullScreenWnd.h"
#include "tests/saver/SaverTestSupport.h"

namespace {

class FullScreenPointerTest : public saver_test::SaverFixture {
protected:
    // Starts the saver with the pointer at (x, y) and runs everything it queued.
    void StartAt(int x, int y) {
        ::SetCursorPos(x, y);
        auto* wnd = new CFullScreenWnd;
        ASSERT_TRUE(wnd->CreateFullScreen());
        hwnd = wnd->m_hWnd;
        windowsToDestroy.push_back(hwnd);
        saver_test::DrainMessages();
    }

    // Moves the pointer as the display reports a real move; true while the saver still runs.
    bool MovePointerTo(int x, int y) {
        screen.backend().SetPointer(x, y);
        backend::Event move;
        move.type = backend::EventType::MouseMove;
        move.window = screen.backend().WindowIds().back();
        move.x = move.rootX = x;
        move.y = move.rootY = y;
        screen.backend().PushEvent(move);
        saver_test::DrainMessages();
        return ::IsWindow(hwnd) != FALSE;
    }

    HWND hwnd = nullptr;
};

TEST_F(FullScreenPointerTest, TheReferencePointIsWhereThePointerWasWhenTheSaverAppeared) {
    StartAt(300, 200);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(g_bFirstCursorSeen, 1);
    EXPECT_EQ(g_ptFirstCursor, CPoint(300, 200));
}

struct FirstMoveCase {
    const char* name;
    POINT to;
    bool closes;
};

class FullScreenFirstMoveTest : public FullScreenPointerTest,
                                public ::testing::WithParamInterface<FirstMoveCase> {};

TEST_P(FullScreenFirstMoveTest, TheFirstRealMoveIsMeasuredFromTheStart) {
    StartAt(300, 200);
    ASSERT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(MovePointerTo(GetParam().to.x, GetParam().to.y), !GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(Moves, FullScreenFirstMoveTest,
                         ::testing::Values(FirstMoveCase{"ThreeAcrossStays", {303, 200}, false},
                                           FirstMoveCase{"TwoAndOneStays", {298, 201}, false},
                                           FirstMoveCase{"FourAcrossCloses", {304, 200}, true},
                                           FirstMoveCase{"AFarJumpCloses", {600, 10}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
