// Idle periods of the user's session: "tell me when nobody has touched the keyboard or the pointer
// for N ms, and when somebody does again". One source is chosen at run time from what the session
// offers: a Wayland compositor's idle protocol, GNOME's idle monitor on the session bus, or the X
// server's screen-saver extension. Linux only (Windows starts its screen saver itself).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace backend {

enum class IdleChange {
    WentIdle,      // no input for the whole period
    BecameActive,  // input after an idle period
};

class IdleMonitor {
public:
    virtual ~IdleMonitor() = default;

    // The source, as one line on standard error names it: "ext-idle-notify-v1 on wayland-1".
    virtual std::string Source() const = 0;
    // A descriptor that becomes readable when the source has news; -1 when it is only asked.
    virtual int Descriptor() const = 0;
    // How long the caller may wait before calling Update again although the descriptor stayed
    // quiet, in ms; -1 for no limit.
    virtual int NextCheckMs() = 0;
    // Reads what has arrived, without waiting for more, and appends the changes since the last
    // call in the order they happened. False when the source is gone (the session ended).
    virtual bool Update(std::vector<IdleChange>* changes) = 0;
};

// The monotonic clock in ms, on which the sources that are asked measure the periods.
long long IdleClockMs();

// Each source for periods of `idleMs`, or null with the reason in `why`.
std::unique_ptr<IdleMonitor> OpenWaylandIdleMonitor(unsigned idleMs, std::string* why);
std::unique_ptr<IdleMonitor> OpenMutterIdleMonitor(unsigned idleMs, std::string* why);
std::unique_ptr<IdleMonitor> OpenX11IdleMonitor(unsigned idleMs, std::string* why);

// The source this session offers. With WAYLAND_DISPLAY set: the compositor's idle protocol, else
// GNOME's idle monitor; without it: the X server's screen-saver extension. Null when there is
// none, with every reason tried in `why`, one per line.
std::unique_ptr<IdleMonitor> OpenSessionIdleMonitor(unsigned idleMs, std::string* why);

}  // namespace backend
