// Idle periods of an X session: the idle time the X server keeps for its screen saver (the
// MIT-SCREEN-SAVER extension), asked on a connection of the monitor's own.
#include <time.h>

#include "platform/backend/IdleMonitor.h"
#include "platform/backend/PolledIdle.h"
#include "platform/backend/x11/X11ErrorTrap.h"

namespace backend {

namespace {

long long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

class X11IdleMonitor : public IdleMonitor {
public:
    X11IdleMonitor(Display* display, unsigned idleMs)
        : display_(display), info_(XScreenSaverAllocInfo()), polled_(idleMs, MonotonicMs()) {}
    ~X11IdleMonitor() override {
        XFree(info_);
        XCloseDisplay(display_);
    }

    std::string Source() const override {
        return std::string("the X screen saver extension on ") + DisplayString(display_);
    }
    int Descriptor() const override { return -1; }
    int NextCheckMs() override { return polled_.NextCheckMs(); }

    bool Update(std::vector<IdleChange>* changes) override {
        // A server that has gone ends the process in the I/O error handler, as for the saver.
        if (!info_ || !XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info_))
            return false;
        polled_.Observe(info_->idle, MonotonicMs(), changes);
        return true;
    }

private:
    Display* display_;
    XScreenSaverInfo* info_;
    PolledIdle polled_;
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
