// The full-screen saver's grabs of the keyboard and the pointer. Another client (a menu, a key
// binding, a screen locker) may hold either when the saver starts; the saver then asks again
// every kRetryMs until it has both, and meanwhile ends on whatever input does reach it.
#pragma once

#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

class X11InputGrab {
public:
    static constexpr long long kRetryMs = 100;

    // Asks for whichever of the two grabs `window` does not hold yet; `nowMs` is the monotonic
    // time, from which the next attempt is counted.
    void Take(Display* display, Window window, long long nowMs);

    // Gives back what is held and stops asking.
    void Release(Display* display);

    // True while a grab is wanted and one of the two is still missing.
    bool Pending() const { return m_window != None && !(m_keyboard && m_pointer); }

    // When the next attempt is due (monotonic ms); meaningful while Pending().
    long long DueMs() const { return m_dueMs; }

    // Retries at DueMs(); true when it was due.
    bool RetryIfDue(Display* display, long long nowMs);

private:
    Window m_window = None;
    bool m_keyboard = false;
    bool m_pointer = false;
    long long m_dueMs = 0;
};

}  // namespace backend::x11
