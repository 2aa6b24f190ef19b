// Idle periods from idle times.
#include "platform/backend/PolledIdle.h"

#include <algorithm>

namespace backend {

namespace {

// How often an idle session is asked whether input came, at most.
constexpr unsigned kIdleCheckMs = 250;
// Asked a little after the period should end, so that the answer is past it.
constexpr unsigned kLateMs = 5;

}  // namespace

void PolledIdle::Observe(unsigned long long idleMs, long long nowMs,
                         std::vector<IdleChange>* changes) {
    const unsigned long long watched =
        nowMs > startMs_ ? static_cast<unsigned long long>(nowMs - startMs_) : 0;
    const unsigned long long idle = std::min(idleMs, watched);
    if (!idle_ && idle >= periodMs_) {
        idle_ = true;
        changes->push_back(IdleChange::WentIdle);
    } else if (idle_ && idle < periodMs_) {
        idle_ = false;
        changes->push_back(IdleChange::BecameActive);
    }
    if (idle_) {
        nextCheckMs_ = int(std::clamp(periodMs_ / 2, 1u, kIdleCheckMs));
    } else {
        const unsigned long long left = periodMs_ - idle + kLateMs;
        nextCheckMs_ = int(std::min<unsigned long long>(left, 0x7fffffff));
    }
}

}  // namespace backend
