// Activation of top-level windows: the messages the activated and the deactivated window get, in
// order, with WM_QUERYNEWPALETTE to the window that is about to take the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/WinUser.h"
#include "tests/support/TestSupport.h"

namespace {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    bool operator==(const Logged&) const = default;
};
std::vector<Logged> g_activation;

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCACTIVATE:
        case WM_ACTIVATE:
        case WM_QUERYNEWPALETTE:
            g_activation.push_back({hwnd, message, message == WM_QUERYNEWPALETTE ? 0 : wParam});
            break;
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class WindowActivation : public ::testing::Test {
protected:
    void SetUp() override {
        g_activation.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = &LoggingProc;
        wc.lpszClassName = "ActivationTestWindow";
        RegisterClass(&wc);
    }
    void TearDown() override {
        for (HWND h : m_windows) DestroyWindow(h);
    }
    HWND Show(int x) {
        HWND h = CreateWindowEx(0, "ActivationTestWindow", "", WS_POPUP | WS_VISIBLE, x, 10, 100,
                                80, nullptr, nullptr, nullptr, nullptr);
        m_windows.push_back(h);
        return h;
    }

    test_support::HeadlessScreen m_screen{640, 480};
    std::vector<HWND> m_windows;
};

TEST_F(WindowActivation, TheActivatedWindowIsAskedToRealiseItsPaletteBeforeItIsActive) {
    HWND first = Show(10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g_activation, (std::vector<Logged>{{first, WM_NCACTIVATE, TRUE},
                                                 {first, WM_QUERYNEWPALETTE, 0},
                                                 {first, WM_ACTIVATE, WA_ACTIVE}}));

    g_activation.clear();
    HWND second = Show(200);
    EXPECT_EQ(g_activation, (std::vector<Logged>{{first, WM_NCACTIVATE, FALSE},
                                                 {first, WM_ACTIVATE, WA_INACTIVE},
                                                 {second, WM_NCACTIVATE, TRUE},
                                                 {second, WM_QUERYNEWPALETTE, 0},
                                                 {second, WM_ACTIVATE, WA_ACTIVE}}));
}

TEST_F(WindowActivation, OnlyAChangeOfActiveWindowAsksAgain) {
    HWND first = Show(10);
    HWND second = Show(200);
    g_activation.clear();
    SetActiveWindow(second);  // already active: nothing happens
    EXPECT_TRUE(g_activation.empty());
    SetActiveWindow(first);
    int asked = 0;
    for (const Logged& l : g_activation) {
        if (l.message == WM_QUERYNEWPALETTE) {
            EXPECT_EQ(l.hwnd, first);
            ++asked;
        }
    }
    EXPECT_EQ(asked, 1);
}

}  // namespace
