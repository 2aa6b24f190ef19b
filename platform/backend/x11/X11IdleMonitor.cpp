// Idle periods of an X session: the idle time the X server keeps for its screen saver (the
// MIT-SCREEN-SAVER extension), asked on a connection of the monitor's own. The connection is
// also watched, so that a server that goes is seen at once, not at the next question.
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/backend/IdleMonitor.h"
#include "platform/backend/PolledIdle.h"
#include "platform/backend/x11/X11ErrorTrap.h"

namespace backend {

namespace {

class X11IdleMonitor : public IdleMonitor {
public:
    X11IdleMonitor(Display* display, unsigned idleMs)
        : display_(display), info_(XScreenSaverAllocInfo()), polled_(idleMs, IdleClockMs()) {}
    ~X11IdleMonitor() override {
        XFree(info_);
        // Xlib's close of a connection whose server has gone ends in the I/O error handler.
        if (!lost_) XCloseDisplay(display_);
    }

    std::string Source() const override {
        return std::string("the X screen saver extension on ") + DisplayString(display_);
    }
    int Descriptor() const override { return ConnectionNumber(display_); }
    int NextCheckMs() override { return polled_.NextCheckMs(); }

    bool Update(std::vector<IdleChange>* changes) override {
        // The end of the stream is a server that has gone: Xlib would only exit on it.
        const int fd = ConnectionNumber(display_);
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, 0) > 0) {
            char byte;
            const ssize_t got = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (got == 0 ||
                (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                lost_ = true;
                return false;
            }
            // Events nobody asked for (every client gets MappingNotify) must not keep waking us.
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
            }
        }
        if (!info_ || !XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info_))
            return false;
        polled_.Observe(info_->idle, IdleClockMs(), changes);
        return true;
    }

private:
    Display* display_;
    XScreenSaverInfo* info_;
    PolledIdle polled_;
    bool lost_ = false;
};

}  // namespace

std::unique_ptr<IdleMonitor> OpenX11IdleMonitor(unsigned idleMs, std::string* why) {
    x11::InstallErrorHandlers();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = XDisplayName(nullptr);
        *why = std::string("X11: cannot open display \"") + (name ? name : "") + "\"";
        return nullptr;
    }
    int eventBase = 0, errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        *why = std::string("X11: display ") + DisplayString(display) +
               " has no screen saver extension (MIT-SCREEN-SAVER)";
        XCloseDisplay(display);
        return nullptr;
    }
    auto monitor = std::make_unique<X11IdleMonitor>(display, idleMs);
    std::vector<IdleChange> none;
    if (!monitor->Update(&none)) {
        *why = "X11: the screen saver extension gives no idle time";
        return nullptr;
    }
    return monitor;
}

}  // namespace backend
