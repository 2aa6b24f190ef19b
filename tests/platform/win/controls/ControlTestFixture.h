// A headless screen with a plain top-level window that records the notifications its child
// controls send, and helpers to create controls, drive them and read what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/WinCtrl.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "tests/support/TestSupport.h"

namespace control_test {

struct Notification {
    UINT message;  // WM_COMMAND or WM_HSCROLL
    WORD id;       // control id (WM_COMMAND) or scroll code (WM_HSCROLL)
    WORD code;     // notification code (WM_COMMAND) or position (WM_HSCROLL)
    HWND from;
};

inline std::vector<Notification>& Received() {
    static std::vector<Notification> received;
    return received;
}

inline LRESULT ParentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_HSCROLL) {
        Received().push_back(
            Notification{message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

inline constexpr std::uint32_t kFace = 0xC0C0C0;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kShadow = 0x808080;
inline constexpr std::uint32_t kSelection = 0x000080;

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Received().clear();
        win::RegisterStandardControls();
        WNDCLASS wc{};
        wc.lpfnWndProc = &ParentProcedure;
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = "ControlTestParent";
        if (!GetClassInfo(nullptr, wc.lpszClassName, nullptr)) RegisterClass(&wc);
        m_parent = CreateWindowEx(0, wc.lpszClassName, "Controls", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                  300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        m_native = m_screen.backend().WindowIds().back();
        SetActiveWindow(m_parent);
        test_support::PumpMessages();
    }

    void TearDown() override {
        if (IsWindow(m_parent)) DestroyWindow(m_parent);
        test_support::PumpMessages();
    }

    HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
        HWND hwnd =
            CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, m_parent,
                           reinterpret_cast<HMENU>(std::uintptr_t(id)), nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr) << cls;
        return hwnd;
    }

    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

    static void Click(HWND hwnd, int x = 3, int y = 3) {
        SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    static void Type(HWND hwnd, const std::string& text) {
        for (unsigned char c : text) SendMessage(hwnd, WM_CHAR, WPARAM(c), 0);
    }

    static void Key(HWND hwnd, UINT vk) {
        SendMessage(hwnd, WM_KEYDOWN, vk, 1);
        SendMessage(hwnd, WM_KEYUP, vk, LPARAM(0xC0000001));
    }

    // Input through the backend, as a person's would arrive: positions in the parent's client.
    void PushButton(backend::EventType type, int x, int y) {
        backend::Event ev;
        ev.type = type;
        ev.window = m_native;
        ev.x = ev.rootX = x;
        ev.y = ev.rootY = y;
        ev.button = 1;
        m_screen.backend().PushEvent(ev);
    }
    void PushKey(unsigned vk, char32_t text = 0, unsigned modifiers = 0) {
        backend::Event ev;
        ev.window = m_native;
        ev.vk = vk;
        ev.text = text;
        ev.modifiers = modifiers;
        ev.type = backend::EventType::KeyDown;
        m_screen.backend().PushEvent(ev);
        ev.type = backend::EventType::KeyUp;
        ev.text = 0;
        m_screen.backend().PushEvent(ev);
    }

    static std::string Text(HWND hwnd) {
        char buffer[256] = {};
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }

    static std::pair<DWORD, DWORD> Selection(HWND hwnd) {
        DWORD start = 0, end = 0;
        SendMessage(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    // What the screen shows at a point of a child's client area, after painting.
    std::uint32_t Shown(HWND child, int x, int y) {
        test_support::PumpMessages();
        POINT pt{x, y};
        MapWindowPoints(child, m_parent, &pt, 1);
        return m_screen.backend().ShownPixel(m_native, pt.x, pt.y) & 0xFFFFFF;
    }

    // Whether any pixel of the rectangle (child client coordinates) shows `colour`.
    bool AnyShown(HWND child, RECT r, std::uint32_t colour) {
        test_support::PumpMessages();
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (Shown(child, x, y) == colour) return true;
            }
        }
        return false;
    }

    test_support::HeadlessScreen m_screen{640, 480};
    HWND m_parent = nullptr;
    backend::NativeId m_native = 0;
};

}  // namespace control_test
