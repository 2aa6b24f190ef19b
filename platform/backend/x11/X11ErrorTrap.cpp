// X11 backend: the Xlib error and I/O error handlers and the request-scoped error trap.
// The handlers are process-wide because Xlib keeps them that way.
#include "platform/backend/x11/X11ErrorTrap.h"

#include <unistd.h>

namespace backend::x11 {

namespace {

// The innermost live trap. The backend runs on one thread, so a plain pointer suffices.
ErrorTrap* g_innermostTrap = nullptr;
XErrorHandler g_previousHandler = nullptr;
bool g_installed = false;

int HandleIoError(Display*) {
    // Returning would make Xlib exit with status 1 after printing a message; nothing of ours
    // needs flushing (settings are written atomically, shared memory is already marked for
    // removal), so end here quietly.
    _exit(0);
}

}  // namespace

int HandleProtocolError(Display* display, XErrorEvent* error) {
    for (ErrorTrap* trap = g_innermostTrap; trap != nullptr; trap = trap->m_outer) {
        if (trap->m_display == display && error->serial >= trap->m_firstSerial) {
            if (trap->m_error == 0) {
                trap->m_error = error->error_code;
            }
            return 0;
        }
    }
    switch (error->error_code) {
        case BadWindow:
        case BadDrawable:
        case BadMatch:
            // A foreign window (the preview parent, a captured window) went away or was unmapped
            // between our look and our request. The next event or query reports it properly.
            return 0;
        default:
            return g_previousHandler != nullptr ? g_previousHandler(display, error) : 0;
    }
}

void InstallErrorHandlers() {
    if (g_installed) {
        return;
    }
    g_installed = true;
    g_previousHandler = XSetErrorHandler(HandleProtocolError);
    XSetIOErrorHandler(HandleIoError);
}

ErrorTrap::ErrorTrap(Display* display)
    : m_display(display), m_outer(g_innermostTrap), m_firstSerial(NextRequest(display)) {
    g_innermostTrap = this;
}

ErrorTrap::~ErrorTrap() { g_innermostTrap = m_outer; }

int ErrorTrap::Sync() {
    XSync(m_display, False);
    return m_error;
}

}  // namespace backend::x11
