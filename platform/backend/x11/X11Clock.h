// X11 backend: the monotonic clock that its timeouts, grab retries and tick count share.
#pragma once

#include <time.h>

namespace backend::x11 {

inline long long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace backend::x11
