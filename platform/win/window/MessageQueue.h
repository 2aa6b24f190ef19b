// The thread's message queue: posted messages, input converted from backend events, paint and
// timer messages generated on demand. Internal to platform/win.
#pragma once

#include <deque>
#include <vector>

#include "platform/win/WinTypes.h"

namespace win {

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    DWORD due = 0;
    TIMERPROC proc = nullptr;
};

class MessageQueue {
public:
    static MessageQueue& Get();

    // `text` travels with a key press until TranslateMessage turns it into WM_CHAR.
    // Input messages carry the modifier keys held when they happened (-1: not an input message).
    void Post(const MSG& msg, char32_t text = 0, int modifiers = -1);
    void PostFront(const MSG& msg);
    void PostQuit(int exitCode);

    // Removes (or peeks) the next message for `hwnd` (null: any) in the platform's order: posted
    // and input messages, then quit, then paint, then timers. Blocks when `wait` is set.
    bool Next(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, bool wait);

    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT interval, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void ForgetWindow(HWND hwnd);  // drop its timers

    // Converts pending backend events into messages; waits up to timeoutMs for the first one.
    void PumpBackend(int timeoutMs);

    // Text of the key press that GetMessage returned last, for TranslateMessage.
    char32_t lastKeyText = 0;
    MSG lastKeyMsg{};

private:
    bool TakePosted(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove);
    bool TakePaint(MSG* msg, HWND hwnd);
    bool TakeTimer(MSG* msg, HWND hwnd, bool remove);
    int MillisecondsToNextTimer();

    struct Entry {
        MSG msg;
        char32_t text;
        int modifiers;
    };
    std::deque<Entry> m_posted;
    std::vector<Timer> m_timers;
    bool m_quit = false;
    int m_quitCode = 0;
};

// Sends a message straight to a window's procedure.
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win
