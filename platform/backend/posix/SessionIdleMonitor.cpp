// The choice of the session's idle source: a Wayland session's compositor protocols first, then
// GNOME's idle monitor (mutter offers no idle protocol); an X session's screen-saver extension.
#include <time.h>

#include <cstdlib>

#include "platform/backend/IdleMonitor.h"

namespace backend {

long long IdleClockMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

std::unique_ptr<IdleMonitor> OpenSessionIdleMonitor(unsigned idleMs, std::string* why) {
    std::string reasons;
    auto tried = [&](std::unique_ptr<IdleMonitor> monitor, const std::string& reason) {
        if (!monitor) reasons += "  " + reason + "\n";
        return monitor;
    };
    std::string reason;
    std::unique_ptr<IdleMonitor> monitor;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) {
        monitor = tried(OpenWaylandIdleMonitor(idleMs, &reason), reason);
        if (!monitor) monitor = tried(OpenMutterIdleMonitor(idleMs, &reason), reason);
    } else {
        monitor = tried(OpenX11IdleMonitor(idleMs, &reason), reason);
    }
    if (!monitor && why) *why = reasons;
    return monitor;
}

}  // namespace backend
