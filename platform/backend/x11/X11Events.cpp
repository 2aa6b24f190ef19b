// X11 backend: events and the pointer. Events are waited for with poll() on the connection (and
// on the stop-signal pipe), so timeouts hold and a closed connection is noticed without Xlib
// failing; X events become the backend's events.
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "platform/backend/StopSignals.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/backend/x11/X11Clock.h"
#include "platform/backend/x11/X11Headers.h"
#include "platform/backend/x11/X11KeyMap.h"
#include "platform/backend/x11/X11Keyboard.h"

namespace backend::x11 {

bool X11Backend::ConnectionClosed() const {
    char byte = 0;
    const ssize_t received = recv(ConnectionNumber(m_display), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (received > 0) {
        return false;
    }
    if (received == 0) {
        return true;  // orderly end of stream: the server closed or died
    }
    return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

bool X11Backend::WaitForInput(long long deadline) {
    for (;;) {
        int timeout = -1;
        if (deadline >= 0) {
            const long long left = deadline - MonotonicMs();
            if (left <= 0) {
                return false;
            }
            timeout = int(std::min<long long>(left, 1 << 30));
        }
        // A stop signal wakes the wait through its pipe; no descriptor there is ignored.
        pollfd descriptors[2] = {{ConnectionNumber(m_display), POLLIN, 0},
                                 {StopSignalDescriptor(), POLLIN, 0}};
        const int ready = poll(descriptors, 2, timeout);
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return true;  // let the caller look at the connection itself
        }
    }
}

bool X11Backend::NextEvent(Event* event, int timeoutMs) {
    const long long deadline = timeoutMs < 0 ? -1 : MonotonicMs() + timeoutMs;
    for (;;) {
        if (TakeStopRequest()) {
            *event = Event{};
            event->type = EventType::StopRequested;
            return true;
        }
        const long long wake = RetryDueGrabs(deadline);
        if (!m_lost) {
            // Events Xlib already holds first; only then read, and only from a live connection,
            // because reading a closed one ends in Xlib's fatal I/O error.
            while (XEventsQueued(m_display, QueuedAlready) > 0) {
                XEvent xevent;
                XNextEvent(m_display, &xevent);
                if (Translate(xevent, event)) {
                    return true;
                }
            }
            m_lost = ConnectionClosed();
        }
        if (m_lost) {
            *event = Event{};
            event->type = EventType::ConnectionLost;
            return true;
        }
        if (XEventsQueued(m_display, QueuedAfterFlush) > 0) {
            continue;
        }
        if (!WaitForInput(wake) && wake == deadline) {
            return false;
        }
    }
}

bool X11Backend::Translate(XEvent& xevent, Event* event) {
    *event = Event{};
    switch (xevent.type) {
        case MotionNotify: {
            const XMotionEvent& motion = xevent.xmotion;
            if (!Find(motion.window)) return false;
            event->type = EventType::MouseMove;
            event->window = motion.window;
            event->x = motion.x;
            event->y = motion.y;
            event->rootX = motion.x_root;
            event->rootY = motion.y_root;
            event->modifiers = ModifiersFromState(motion.state);
            return true;
        }
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& button = xevent.xbutton;
            // Buttons 4 and up are the wheel and extra buttons: the platform has no use for them.
            if (!Find(button.window) || button.button < Button1 || button.button > Button3) {
                return false;
            }
            event->type = xevent.type == ButtonPress ? EventType::ButtonDown : EventType::ButtonUp;
            event->window = button.window;
            event->x = button.x;
            event->y = button.y;
            event->rootX = button.x_root;
            event->rootY = button.y_root;
            event->button = int(button.button);
            event->modifiers = ModifiersFromState(button.state);
            return true;
        }
        case KeyPress:
        case KeyRelease: {
            XKeyEvent& key = xevent.xkey;
            if (!Find(key.window)) return false;
            const KeyTranslation translation = TranslateKey(&key);
            event->type = xevent.type == KeyPress ? EventType::KeyDown : EventType::KeyUp;
            event->window = key.window;
            event->x = key.x;
            event->y = key.y;
            event->rootX = key.x_root;
            event->rootY = key.y_root;
            event->vk = translation.vk;
            event->text = translation.text;
            event->modifiers = translation.modifiers;
            return true;
        }
        case Expose: {
            const XExposeEvent& expose = xevent.xexpose;
            if (!Find(expose.window)) return false;
            event->type = kExposeEvent;
            event->window = expose.window;
            event->rect = {expose.x, expose.y, expose.width, expose.height};
            return true;
        }
        case FocusIn:
        case FocusOut:
            return TranslateFocus(xevent.xfocus, event);
        case ClientMessage: {
            const XClientMessageEvent& message = xevent.xclient;
            if (!Find(message.window) || message.message_type != m_atoms.wmProtocols ||
                message.format != 32 || Atom(message.data.l[0]) != m_atoms.wmDeleteWindow) {
                return false;
            }
            event->type = EventType::CloseRequest;
            event->window = message.window;
            return true;
        }
        case DestroyNotify:
            return TranslateDestroy(xevent.xdestroywindow, event);
        case ConfigureNotify: {
            // A parent of ours changed size (a host, a preview's window). Only the newest of a
            // burst counts: a window being dragged larger reports every step.
            const Window changed = xevent.xconfigure.window;
            if (xevent.xconfigure.event != changed ||
                m_watchedParents.find(changed) == m_watchedParents.end()) {
                return false;
            }
            while (XCheckTypedWindowEvent(m_display, changed, ConfigureNotify, &xevent)) {
            }
            event->type = EventType::Resized;
            event->window = changed;
            event->rect = {0, 0, xevent.xconfigure.width, xevent.xconfigure.height};
            return true;
        }
        case MapNotify: {
            NativeWindow* window = Find(xevent.xmap.window);
            if (window != nullptr && xevent.xmap.event == xevent.xmap.window) {
                window->mapped = true;
                if (window->focusWanted) {
                    window->focusWanted = false;
                    XSetInputFocus(m_display, window->id, RevertToParent, CurrentTime);
                }
            }
            return false;
        }
        case UnmapNotify: {
            NativeWindow* window = Find(xevent.xunmap.window);
            if (window != nullptr && xevent.xunmap.event == xevent.xunmap.window) {
                window->mapped = false;
            }
            return false;
        }
        case MappingNotify:
            // Tools like xdotool remap spare keycodes on the fly; look-ups must see the new map.
            XRefreshKeyboardMapping(&xevent.xmapping);
            return false;
        default:
            return false;
    }
}

bool X11Backend::TranslateFocus(const XFocusChangeEvent& focus, Event* event) {
    if (!Find(focus.window)) {
        return false;
    }
    // Grab and ungrab notifications are temporary focus loans (a menu, a key binding), and
    // the inferior/pointer details keep the window in the focus chain: none of them change
    // which window is active.
    if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) {
        return false;
    }
    if (focus.detail == NotifyInferior || focus.detail == NotifyPointer ||
        focus.detail == NotifyPointerRoot || focus.detail == NotifyDetailNone) {
        return false;
    }
    event->type = focus.type == FocusIn ? kFocusInEvent : kFocusOutEvent;
    event->window = focus.window;
    return true;
}

bool X11Backend::TranslateDestroy(const XDestroyWindowEvent& destroy, Event* event) {
    if (destroy.event != destroy.window) {
        return false;  // a substructure report; each window reports its own destruction
    }
    bool report = false;
    auto own = m_windows.find(destroy.window);
    if (own != m_windows.end()) {
        // Destroyed by someone else (its foreign parent went, another client): forget it
        // without a request of our own. Its pixels live on while the window layer holds them.
        // The parent stays watched until it reports too.
        m_windows.erase(own);
        report = true;
    }
    if (m_watchedParents.erase(destroy.window) > 0) {
        report = true;
    }
    if (!report) {
        return false;
    }
    event->type = EventType::Destroyed;
    event->window = destroy.window;
    return true;
}

bool X11Backend::GetPointer(int* x, int* y) {
    if (m_lost) {
        return false;
    }
    Window root = None;
    Window child = None;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(m_display, m_root, &root, &child, &rootX, &rootY, &windowX, &windowY,
                       &mask)) {
        return false;  // the pointer is on another screen
    }
    if (x != nullptr) *x = rootX;
    if (y != nullptr) *y = rootY;
    return true;
}

void X11Backend::SetPointer(int x, int y) {
    if (m_lost) {
        return;
    }
    XWarpPointer(m_display, None, m_root, 0, 0, 0, 0, x, y);
    XFlush(m_display);
}

}  // namespace backend::x11
