// Drives modal dialogs in headless tests: steps run one per timer tick from inside whatever modal
// loop is running, each after everything the previous one caused has been handled. Keys go in as
// the backend would deliver them; message boxes are collected through the framework's hook.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afx/AfxMessageBox.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/win/WinCtrl.h"
#include "platform/win/WinUser.h"
#include "platform/win/dialog/Dialog.h"

namespace dialog_test {

class Script {
public:
    Script() {
        Current() = this;
        m_timer = SetTimer(nullptr, 0, 10, &Script::Tick);
        Messages().clear();
        AfxSetMessageBoxHook(&Script::RecordMessage);
    }
    ~Script() {
        KillTimer(nullptr, m_timer);
        AfxSetMessageBoxHook(nullptr);
        Current() = nullptr;
        EXPECT_EQ(m_next, m_steps.size()) << "the dialog closed before the script ended";
        EXPECT_FALSE(m_gaveUp) << "the script ended with a dialog still open";
    }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    Script& Then(std::function<void()> step) {
        m_steps.push_back(std::move(step));
        return *this;
    }

    // The messages shown by AfxMessageBox since the script began.
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static Script*& Current() {
        static Script* current = nullptr;
        return current;
    }
    static int RecordMessage(const char* text, UINT) {
        Messages().push_back(text);
        return IDOK;
    }
    static void Tick(HWND, UINT, UINT_PTR, DWORD) {
        Script* s = Current();
        if (!s) return;
        if (s->m_next < s->m_steps.size()) {
            auto step = s->m_steps[s->m_next++];
            step();
            return;
        }
        // A dialog that the steps left open is cancelled, so that a failing test ends.
        if (++s->m_idle > 20) {
            if (HWND active = GetActiveWindow()) {
                s->m_gaveUp = true;
                EndDialog(active, IDCANCEL);
            }
        }
    }

    std::vector<std::function<void()>> m_steps;
    std::size_t m_next = 0;
    int m_idle = 0;
    bool m_gaveUp = false;
    UINT_PTR m_timer = 0;
};

inline void Key(unsigned vk, char32_t text = 0, unsigned modifiers = 0) {
    backend::HeadlessBackend* be = backend::Headless();
    backend::Event down;
    down.type = backend::EventType::KeyDown;
    down.window = be->ActiveWindow();
    down.vk = vk;
    down.text = text;
    down.modifiers = modifiers;
    be->PushEvent(down);
    backend::Event up = down;
    up.type = backend::EventType::KeyUp;
    up.text = 0;
    be->PushEvent(up);
}

inline void Type(const std::string& text) {
    for (char c : text) {
        unsigned vk =
            (c >= 'a' && c <= 'z') ? unsigned(c - 32) : unsigned(static_cast<unsigned char>(c));
        Key(vk, char32_t(static_cast<unsigned char>(c)));
    }
}

inline void Alt(char letter) {
    Key(unsigned(letter >= 'a' ? letter - 32 : letter), char32_t(letter), backend::kModAlt);
}

inline HWND Item(int id) { return GetDlgItem(GetActiveWindow(), id); }
inline int FocusId() { return GetDlgCtrlID(GetFocus()); }
inline bool Checked(int id) {
    return SendMessage(Item(id), BM_GETCHECK, 0, 0) == LRESULT(BST_CHECKED);
}
inline std::string Text(HWND h) {
    char buffer[256] = {0};
    GetWindowText(h, buffer, int(sizeof buffer));
    return buffer;
}
// The edit's selection as [start, end).
inline std::pair<int, int> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {int(start), int(end)};
}
inline void Click(int id) { SendMessage(Item(id), BM_CLICK, 0, 0); }
inline void Command(int id) {
    PostMessage(GetActiveWindow(), WM_COMMAND, MAKEWPARAM(id, 0),
                reinterpret_cast<LPARAM>(Item(id)));
}

}  // namespace dialog_test
