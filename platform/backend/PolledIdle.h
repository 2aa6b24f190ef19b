// Idle periods from a source that is asked for the session's idle time (the X server's
// screen-saver extension, GNOME's idle monitor) instead of telling: the changes from one answer to
// the next, and when to ask again. As with the sources that tell, a period counts from the last
// input or from the start of watching, whichever is later.
#pragma once

#include <vector>

#include "platform/backend/IdleMonitor.h"

namespace backend {

class PolledIdle {
public:
    PolledIdle(unsigned periodMs, long long nowMs) : periodMs_(periodMs), startMs_(nowMs) {}

    // The source says the session has had no input for `idleMs`; appends the change, if any.
    void Observe(unsigned long long idleMs, long long nowMs, std::vector<IdleChange>* changes);
    // When to ask again, in ms: as the period would end when active; often enough when idle to
    // see the next input before a whole period passes again.
    int NextCheckMs() const { return nextCheckMs_; }

private:
    unsigned periodMs_;
    long long startMs_;
    bool idle_ = false;
    int nextCheckMs_ = 0;
};

}  // namespace backend
