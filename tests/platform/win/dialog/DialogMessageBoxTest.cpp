// The platform's message box as a real modal window on the headless screen: its own top-level
// window over a disabled owner, closed by OK, Enter, Escape or the close box, and a quit that
// arrives while it is open.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/TestSupport.h"
#include "tests/ui/DialogScript.h"

namespace {

using namespace dialog_test;

class MessageBoxWindow : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "MessageBoxTestOwner";
        RegisterClass(&wc);
        m_owner = CreateWindowEx(0, "MessageBoxTestOwner", "Owner", WS_POPUP | WS_VISIBLE, 100, 100,
                                 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
        m_ownerNative = screen.backend().ActiveWindow();
    }
    void TearDown() override { DestroyWindow(m_owner); }

    test_support::HeadlessScreen screen{1024, 768};
    HWND m_owner = nullptr;
    backend::NativeId m_ownerNative = 0;
};

TEST_F(MessageBoxWindow, IsAnOwnedTopLevelWindowOverADisabledOwner) {
    std::string title, message;
    backend::NativeId transientFor = 0;
    bool ownerDisabled = false, ownerIsOwner = false;
    RECT box{};
    int result = 0;
    {
        Script script;
        script.Then([&] {
            HWND h = GetActiveWindow();
            title = Text(h);
            ownerIsOwner = GetWindow(h, GW_OWNER) == m_owner;
            ownerDisabled = !IsWindowEnabled(m_owner);
            message = Text(GetDlgItem(h, 0xFFFF));
            GetWindowRect(h, &box);
            transientFor =
                screen.backend().Window(screen.backend().ActiveWindow())->request.transientFor;
            Key(VK_RETURN);
        });
        result =
            MessageBox(m_owner, "Please enter an integer.", "Orvandel", MB_OK | MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(title, "Orvandel");
    EXPECT_EQ(message, "Please enter an integer.");
    EXPECT_TRUE(ownerIsOwner);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(transientFor, m_ownerNative);
    // Centred over the owner.
    EXPECT_NEAR((box.left + box.right) / 2, 300, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, 250, 1);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    EXPECT_EQ(GetActiveWindow(), m_owner);
}

TEST_F(MessageBoxWindow, OkEscapeAndTheCloseBoxAllAnswerOk) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"OK button", [] { Click(IDOK); }},
        {"Escape", [] { Key(VK_ESCAPE); }},
        {"close box",
         [] {
             backend::Event ev;
             ev.type = backend::EventType::CloseRequest;
             ev.window = backend::Headless()->ActiveWindow();
             backend::Headless()->PushEvent(ev);
         }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        Script script;
        script.Then(close);
        EXPECT_EQ(MessageBox(m_owner, "text", "Orvandel", MB_OK | MB_ICONEXCLAMATION), IDOK);
    }
}

TEST_F(MessageBoxWindow, AQuitWhileOpenEndsTheBoxAndStaysQueued) {
    int result = -1;
    {
        Script script;
        script.Then([] { PostQuitMessage(3); });
        result = MessageBox(m_owner, "text", "Orvandel", MB_OK);
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    MSG msg;
    bool quit = false;
    while (!quit && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            quit = msg.wParam == 3;
        else
            DispatchMessage(&msg);
    }
    EXPECT_TRUE(quit);
}

// Another client destroys the box's window while nothing else is going on: the modal loop
// must see it gone instead of waiting for a message that never comes. A guard timer far off is
// the only other thing that could wake it.
TEST_F(MessageBoxWindow, AWindowDestroyedFromOutsideEndsTheBox) {
    static bool guardFired;
    static UINT_PTR destroyTimer;
    guardFired = false;
    destroyTimer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        KillTimer(nullptr, destroyTimer);
        backend::Headless()->DestroyForeignWindow(backend::Headless()->ActiveWindow());
    });
    const UINT_PTR guard =
        SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) { guardFired = true; });
    MessageBox(m_owner, "text", "Orvandel", MB_OK);
    KillTimer(nullptr, guard);
    EXPECT_FALSE(guardFired) << "the loop went on waiting after its window had gone";
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

}  // namespace
