// The message queue and the message functions of the platform (GetMessage, PeekMessage,
// SendMessage, PostMessage, DispatchMessage, TranslateMessage, timers).
#include "platform/win/window/MessageQueue.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/win/WinBase.h"
#include "platform/win/registry/RegistryWriteBatch.h"
#include "platform/win/window/Input.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/WindowTable.h"

namespace win {

namespace {

bool InFilter(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

// A window matches a filter handle when it is that window or one of its descendants.
bool MatchesWindow(HWND candidate, HWND filter) {
    if (!filter) return true;
    WindowTable& table = WindowTable::Get();
    for (Window* w = table.Find(candidate); w; w = w->parent ? table.Find(w->parent) : nullptr) {
        if (w->handle == filter) return true;
        if (w->foreign) break;
    }
    return false;
}

// Timers fire late rather than early, and never more often than every 10 milliseconds.
constexpr UINT kMinimumTimerInterval = 10;

}  // namespace

MessageQueue& MessageQueue::Get() {
    static MessageQueue queue;
    return queue;
}

void MessageQueue::Post(const MSG& msg, char32_t text, int modifiers) {
    m_posted.push_back(Entry{msg, text, modifiers});
}

void MessageQueue::PostFront(const MSG& msg) { m_posted.push_front(Entry{msg, 0, -1}); }

void MessageQueue::PostQuit(int exitCode) {
    m_quit = true;
    m_quitCode = exitCode;
}

bool MessageQueue::TakePosted(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (!InFilter(it->msg.message, filterMin, filterMax)) continue;
        if (hwnd && !MatchesWindow(it->msg.hwnd, hwnd)) continue;
        *msg = it->msg;
        if (remove) {
            bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
            lastKeyText = key ? it->text : 0;
            lastKeyMsg = *msg;
            if (it->modifiers >= 0) SetMessageModifiers(unsigned(it->modifiers));
            m_posted.erase(it);
        }
        return true;
    }
    return false;
}

bool MessageQueue::TakePaint(MSG* msg, HWND hwnd) {
    HWND target = FindWindowNeedingPaint(hwnd);
    if (!target) return false;
    *msg = MSG{target, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
    return true;
}

bool MessageQueue::TakeTimer(MSG* msg, HWND hwnd, bool remove) {
    DWORD now = GetTickCount();
    for (Timer& t : m_timers) {
        if (hwnd && !MatchesWindow(t.hwnd, hwnd)) continue;
        if (std::int32_t(now - t.due) < 0) continue;
        *msg = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, {0, 0}};
        // The next tick is measured from now: a late timer never builds up a backlog.
        if (remove) t.due = now + t.interval;
        return true;
    }
    return false;
}

int MessageQueue::MillisecondsToNextTimer() {
    if (m_timers.empty()) return -1;
    DWORD now = GetTickCount();
    int best = -1;
    for (const Timer& t : m_timers) {
        int wait = std::max(0, int(std::int32_t(t.due - now)));
        if (best < 0 || wait < best) best = wait;
    }
    return best;
}

bool MessageQueue::Next(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove,
                        bool wait) {
    for (;;) {
        PumpBackend(0);
        if (TakePosted(msg, hwnd, filterMin, filterMax, remove)) return true;
        if (m_quit && InFilter(WM_QUIT, filterMin, filterMax)) {
            *msg = MSG{nullptr, WM_QUIT, WPARAM(m_quitCode), 0, GetTickCount(), {0, 0}};
            if (remove) m_quit = false;
            return true;
        }
        if (InFilter(WM_PAINT, filterMin, filterMax) && TakePaint(msg, hwnd)) return true;
        if (InFilter(WM_TIMER, filterMin, filterMax)) {
            // What the last handler drew reaches the display before the next tick starts:
            // otherwise a tick longer than the interval, always followed by a due timer, would
            // never let a frame out.
            PresentPending();
            if (TakeTimer(msg, hwnd, remove)) return true;
        }
        // Nothing to do: what was drawn reaches the display before the thread waits.
        PresentPending();
        if (!wait) return false;
        if (!backend::IsOpen() && m_timers.empty()) return false;  // nothing could ever arrive
        PumpBackend(MillisecondsToNextTimer());
    }
}

UINT_PTR MessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT interval, TIMERPROC proc) {
    interval = std::max(interval, kMinimumTimerInterval);
    if (!hwnd) {
        // A timer without a window gets an id of its own.
        UINT_PTR next = 1;
        for (const Timer& t : m_timers)
            if (!t.hwnd) next = std::max(next, t.id + 1);
        id = next;
    }
    DWORD due = GetTickCount() + interval;
    for (Timer& t : m_timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = interval;
            t.due = due;
            t.proc = proc;
            return id;
        }
    }
    m_timers.push_back(Timer{hwnd, id, interval, due, proc});
    return id ? id : 1;
}

bool MessageQueue::KillTimer(HWND hwnd, UINT_PTR id) {
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m_timers.end()) return false;
    m_timers.erase(it);
    // A WM_TIMER already taken is not recalled, like on the platform; posted ones are not kept.
    return true;
}

void MessageQueue::ForgetWindow(HWND hwnd) {
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return t.hwnd == hwnd; }),
                   m_timers.end());
}

void MessageQueue::PumpBackend(int timeoutMs) {
    if (!backend::IsOpen()) return;
    backend::Backend& be = backend::Current();
    backend::Event ev;
    if (!be.NextEvent(&ev, timeoutMs)) return;
    HandleBackendEvent(ev);
    while (be.NextEvent(&ev, 0)) HandleBackendEvent(ev);
}

LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w || w->foreign || !w->proc) return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

}  // namespace win

using win::MessageQueue;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return win::Deliver(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !win::WindowTable::Get().Find(hwnd)) return FALSE;
    MessageQueue::Get().Post(MSG{hwnd, message, wParam, lParam, GetTickCount(), {0, 0}});
    return TRUE;
}

void PostQuitMessage(int exitCode) { MessageQueue::Get().PostQuit(exitCode); }

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    win::registry::RegistryWriteBatch::CommitHeld();  // control is back in a message loop
    if (!MessageQueue::Get().Next(msg, hwnd, filterMin, filterMax, true, true)) {
        // Nothing can ever arrive (no display, no timer): end the loop as a quit would.
        *msg = MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
    }
    return msg->message != WM_QUIT;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    win::registry::RegistryWriteBatch::CommitHeld();
    return MessageQueue::Get().Next(msg, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0,
                                    false);
}

BOOL TranslateMessage(const MSG* msg) {
    MessageQueue& q = MessageQueue::Get();
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    if (q.lastKeyText == 0 || msg->hwnd != q.lastKeyMsg.hwnd || msg->wParam != q.lastKeyMsg.wParam)
        return FALSE;
    UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    WPARAM text = WPARAM(q.lastKeyText);
    // Alt with another script's letter (a Cyrillic layout) names the key's Latin letter, which
    // the virtual key carries, so that mnemonics work whatever the layout.
    if (charMessage == WM_SYSCHAR && text > 0x7F && msg->wParam >= 'A' && msg->wParam <= 'Z')
        text = msg->wParam - 'A' + 'a';
    q.PostFront(MSG{msg->hwnd, charMessage, text, msg->lParam, msg->time, msg->pt});
    q.lastKeyText = 0;
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    const win::registry::RegistryWriteBatch batch;  // one handler's writes land as one replacement
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd) return 0;
    win::WindowTable& table = win::WindowTable::Get();
    if (msg->message == WM_PAINT) {
        if (win::Window* w = table.Find(msg->hwnd)) w->beganPaint = false;
    }
    LRESULT result = win::Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A window that answered WM_PAINT without painting is validated, so it is not asked
        // again; one that painted keeps whatever was invalidated meanwhile.
        if (win::Window* w = table.Find(msg->hwnd); w && !w->beganPaint) w->hasUpdate = false;
    }
    return result;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !win::WindowTable::Get().Find(hwnd)) return 0;
    return MessageQueue::Get().SetTimer(hwnd, id, elapseMs, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    return MessageQueue::Get().KillTimer(hwnd, id) ? TRUE : FALSE;
}
