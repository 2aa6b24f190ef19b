#include "platform/backend/x11/X11InputGrab.h"

namespace backend::x11 {

void X11InputGrab::Take(Display* display, Window window, long long nowMs) {
    if (m_window != window) {
        m_window = window;
        m_keyboard = m_pointer = false;
    }
    // Events go to the saver whatever the pointer or the focus points at (owner_events False),
    // including our own other windows.
    if (!m_keyboard) {
        m_keyboard = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync,
                                   CurrentTime) == GrabSuccess;
    }
    if (!m_pointer) {
        m_pointer =
            XGrabPointer(display, window, False,
                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    }
    m_dueMs = nowMs + kRetryMs;
}

void X11InputGrab::Release(Display* display) {
    if (m_keyboard) XUngrabKeyboard(display, CurrentTime);
    if (m_pointer) XUngrabPointer(display, CurrentTime);
    m_window = None;
    m_keyboard = m_pointer = false;
}

bool X11InputGrab::RetryIfDue(Display* display, long long nowMs) {
    if (!Pending() || nowMs < m_dueMs) return false;
    Take(display, m_window, nowMs);
    XFlush(display);
    return true;
}

}  // namespace backend::x11
