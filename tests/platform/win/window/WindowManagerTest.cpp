// Windows and the message loop: creation and its refusal, destruction order and self-deletion,
// message maps chained to the base, command routing, timers, and the end of the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/win/WinGdi.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> g_log;

class BaseWnd : public CWnd {
public:
    explicit BaseWnd(bool autoDelete = false, bool failCreate = false)
        : m_autoDelete(autoDelete), m_failCreate(failCreate) {}
    ~BaseWnd() override { g_log.push_back(m_name + ":deleted"); }
    std::string m_name = "base";
    bool m_autoDelete;
    bool m_failCreate;
    int m_paints = 0;

    BOOL Create(int w, int h, CWnd* parent = nullptr) {
        LPCTSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
        DWORD style = parent ? (WS_CHILD | WS_VISIBLE) : (WS_POPUP | WS_VISIBLE);
        return CreateEx(0, cls, "", style, 0, 0, w, h, parent ? parent->m_hWnd : nullptr, nullptr);
    }

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (CWnd::OnCreate(cs) == -1) return -1;
        g_log.push_back(m_name + ":create");
        return m_failCreate ? -1 : 0;
    }
    void OnDestroy() {
        CWnd::OnDestroy();
        g_log.push_back(m_name + ":destroy");
    }
    void OnPaint() {
        PAINTSTRUCT ps;
        BeginPaint(m_hWnd, &ps);
        EndPaint(m_hWnd, &ps);
        ++m_paints;
    }
    void PostNcDestroy() override {
        g_log.push_back(m_name + ":final");
        if (m_autoDelete) delete this;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
END_MESSAGE_MAP()

class TimerWnd : public BaseWnd {
public:
    int m_ticks = 0;
    std::vector<UINT> m_ids;
    int m_commands = 0;

protected:
    void OnTimer(UINT id) {
        ++m_ticks;
        m_ids.push_back(id);
    }
    void OnCommandSeen() { ++m_commands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimerWnd, BaseWnd)
ON_WM_TIMER()
ON_COMMAND(4242, OnCommandSeen)
END_MESSAGE_MAP()

class RoutingApp : public CWinApp {
public:
    int m_commands = 0;

protected:
    void OnAppCommand() { ++m_commands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RoutingApp, CWinApp)
ON_COMMAND(0xE140, OnAppCommand)
END_MESSAGE_MAP()

// Paints its client area one colour; can ask to be painted again while painting.
class FillWnd : public BaseWnd {
public:
    COLORREF m_colour = RGB(10, 200, 30);
    bool m_invalidateWhilePainting = false;

protected:
    void OnPaint() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        RECT client;
        GetClientRect(&client);
        HBRUSH brush = CreateSolidBrush(m_colour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(m_hWnd, &ps);
        ++m_paints;
        if (m_invalidateWhilePainting) {
            m_invalidateWhilePainting = false;
            Invalidate(FALSE);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FillWnd, BaseWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

// Records whether Shift was down for each key press it receives.
class KeyWnd : public BaseWnd {
public:
    std::vector<bool> m_shifted;

protected:
    LRESULT OnKey(WPARAM, LPARAM) {
        m_shifted.push_back(GetKeyState(VK_SHIFT) < 0);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeyWnd, BaseWnd)
ON_MESSAGE(WM_KEYDOWN, OnKey)
END_MESSAGE_MAP()

class WindowManager : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    test_support::HeadlessScreen m_screen{320, 240};
};

TEST_F(WindowManager, CreateReturningMinusOneAbandonsTheWindow) {
    BaseWnd* wnd = new BaseWnd(/*autoDelete=*/true, /*failCreate=*/true);
    EXPECT_FALSE(wnd->Create(50, 40));
    // The window went through destruction and its object deleted itself.
    EXPECT_EQ(g_log, (std::vector<std::string>{"base:create", "base:destroy", "base:final",
                                               "base:deleted"}));
    EXPECT_TRUE(m_screen.backend().WindowIds().empty());
}

TEST_F(WindowManager, DestructionRunsParentThenChildAndFinalMessagesLast) {
    BaseWnd parent;
    parent.m_name = "parent";
    ASSERT_TRUE(parent.Create(100, 80));
    BaseWnd* child = new BaseWnd(true);
    child->m_name = "child";
    ASSERT_TRUE(child->Create(20, 20, &parent));
    g_log.clear();
    parent.DestroyWindow();
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent:destroy", "child:destroy", "child:final",
                                               "child:deleted", "parent:final"}));
    EXPECT_EQ(parent.m_hWnd, nullptr);
}

TEST_F(WindowManager, MessageMapsChainToTheBaseClass) {
    TimerWnd wnd;
    ASSERT_TRUE(wnd.Create(60, 40));
    test_support::PumpMessages();
    EXPECT_GE(wnd.m_paints, 1) << "WM_PAINT is handled by the base class's map";
    wnd.SetTimer(7, 1, nullptr);
    test_support::RunFor(35);
    EXPECT_GE(wnd.m_ticks, 3);
    wnd.DestroyWindow();
}

TEST_F(WindowManager, PaintingReachesTheScreenWhenTheLoopHasNothingLeft) {
    FillWnd wnd;
    ASSERT_TRUE(wnd.Create(30, 20));
    backend::NativeId id = m_screen.backend().WindowIds().back();
    EXPECT_EQ(m_screen.backend().ShownPixel(id, 5, 5), 0u) << "nothing is shown before painting";
    test_support::PumpMessages();
    EXPECT_EQ(wnd.m_paints, 1);
    EXPECT_EQ(m_screen.backend().ShownPixel(id, 5, 5), 0x000AC81Eu);
    wnd.DestroyWindow();
}

TEST_F(WindowManager, AnInvalidationDuringPaintingIsKept) {
    FillWnd wnd;
    wnd.m_invalidateWhilePainting = true;
    ASSERT_TRUE(wnd.Create(30, 20));
    test_support::PumpMessages();
    EXPECT_EQ(wnd.m_paints, 2);
    wnd.DestroyWindow();
}

TEST_F(WindowManager, KeyStateIsThatOfTheMessageBeingHandled) {
    KeyWnd wnd;
    ASSERT_TRUE(wnd.Create(30, 20));
    test_support::PumpMessages();
    backend::NativeId id = m_screen.backend().WindowIds().back();
    backend::Event shifted;
    shifted.type = backend::EventType::KeyDown;
    shifted.window = id;
    shifted.vk = VK_LEFT;
    shifted.modifiers = backend::kModShift;
    backend::Event plain = shifted;
    plain.modifiers = 0;
    // Both arrive before either is handled.
    m_screen.backend().PushEvent(shifted);
    m_screen.backend().PushEvent(plain);
    test_support::PumpMessages();
    EXPECT_EQ(wnd.m_shifted, (std::vector<bool>{true, false}));
    wnd.DestroyWindow();
}

TEST_F(WindowManager, TimersHaveATenMillisecondFloorAndNeverQueueABacklog) {
    TimerWnd wnd;
    ASSERT_TRUE(wnd.Create(60, 40));
    test_support::PumpMessages();
    wnd.SetTimer(999, 1, nullptr);
    test_support::RunFor(100);
    // 1 ms asked, 10 ms given: about ten ticks in 100 ms, not a hundred.
    EXPECT_GE(wnd.m_ticks, 9);
    EXPECT_LE(wnd.m_ticks, 11);

    // A long stall yields one pending tick, not one per missed interval.
    wnd.m_ticks = 0;
    m_screen.backend().AdvanceClock(1000);
    test_support::PumpMessages();
    EXPECT_EQ(wnd.m_ticks, 1);

    EXPECT_TRUE(wnd.KillTimer(999));
    test_support::RunFor(50);
    EXPECT_EQ(wnd.m_ticks, 1);
    wnd.DestroyWindow();
}

TEST_F(WindowManager, PostedMessagesComeBeforeTimers) {
    TimerWnd wnd;
    ASSERT_TRUE(wnd.Create(60, 40));
    test_support::PumpMessages();
    wnd.SetTimer(1, 10, nullptr);
    m_screen.backend().AdvanceClock(20);
    wnd.PostMessage(WM_COMMAND, MAKEWPARAM(4242, 0), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_COMMAND);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    wnd.DestroyWindow();
}

TEST_F(WindowManager, UnhandledCommandsGoToTheOwnerThenTheApplication) {
    RoutingApp app;
    TimerWnd owner;
    ASSERT_TRUE(owner.Create(100, 100));
    BaseWnd popup;  // owned pop-up with no command handlers of its own
    LPCTSTR cls = AfxRegisterWndClass(0);
    ASSERT_TRUE(popup.CreateEx(0, cls, "", WS_POPUP, 0, 0, 10, 10, owner.m_hWnd, nullptr));

    popup.SendMessage(WM_COMMAND, MAKEWPARAM(4242, 0), 0);
    EXPECT_EQ(owner.m_commands, 1);
    popup.SendMessage(WM_COMMAND, MAKEWPARAM(0xE140, 0), 0);
    EXPECT_EQ(app.m_commands, 1);
    popup.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(WindowManager, TheLoopEndsWhenTheMainWindowIsDestroyed) {
    CWinApp app;
    BaseWnd* wnd = new BaseWnd(true);
    ASSERT_TRUE(wnd->Create(40, 40));
    app.m_pMainWnd = wnd;
    wnd->PostMessage(WM_CLOSE);
    EXPECT_EQ(app.Run(), 0);  // returns instead of waiting forever
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(g_log.back(), "base:deleted");
}

TEST_F(WindowManager, ChildrenOfAForeignWindowGoWithIt) {
    backend::NativeId foreign = m_screen.backend().CreateForeignWindow(10, 10, 100, 75, 0x123456);
    BaseWnd* child = new BaseWnd(true);
    child->m_name = "preview";
    HWND parent = reinterpret_cast<HWND>(std::uintptr_t(foreign));
    ASSERT_TRUE(IsWindow(parent));
    RECT r{};
    ASSERT_TRUE(GetClientRect(parent, &r));
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 75);
    LPCTSTR cls = AfxRegisterWndClass(0);
    ASSERT_TRUE(child->CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 75, parent, nullptr));
    m_screen.backend().DestroyForeignWindow(foreign);
    test_support::PumpMessages();
    EXPECT_EQ(g_log.back(), "preview:deleted");
}

}  // namespace
