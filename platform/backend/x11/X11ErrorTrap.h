// X11 backend: process-wide Xlib error handlers and a scoped trap for requests that may fail.
// Implements the "a vanished foreign window is not fatal" and "a lost server ends the program
// promptly" rules of the X11 backend.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

// Installs the error handlers once per process. Protocol errors about windows that vanished or
// cannot be read (BadWindow, BadDrawable, BadMatch) are swallowed; others keep Xlib's default
// behaviour. An I/O error (the server went away inside an Xlib call) ends the process at once
// with status 0: Xlib cannot continue after it, and a saver losing its display is not a crash.
void InstallErrorHandlers();

// Records the first protocol error caused by requests issued while the trap is alive. Errors
// are attributed by request serial, so earlier requests' errors are never blamed on the trap.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to process every request so far (one round trip) and returns the
    // error code of the first one that failed since the trap was made, 0 when none did.
    int Sync();

private:
    Display* m_display;
    ErrorTrap* m_outer;
    unsigned long m_firstSerial;
    int m_error = 0;

    friend int HandleProtocolError(Display* display, XErrorEvent* error);
};

}  // namespace backend::x11
