#include "platform/win/registry/RegistryLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace win::registry {

namespace {

// A waiter is woken when a holder closes the lock file (and retries at least this often, in case
// that notice is missed), so that it competes for the lock the moment it is free instead of
// sleeping through the short gaps between the saves of a busy writer.
constexpr long long kRetryMs = 10;

long long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

bool TryLock(int fd, bool* failed) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    *failed = errno != EWOULDBLOCK && errno != EINTR;
    return false;
}

}  // namespace

RegistryLock::~RegistryLock() {
    if (m_fd >= 0) close(m_fd);  // Closing the descriptor releases the lock.
}

RegistryLock::Result RegistryLock::Acquire(const std::string& lockPath, int waitMs) {
    if (m_fd >= 0) return Result::Held;
    // A symlink at the lock's path is refused, never followed: whatever it points to is neither
    // created nor locked, and the save fails with the store as it was.
    const int fd =
        open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return Result::Failed;
    bool failed = false;
    Result result = Result::Busy;
    if (TryLock(fd, &failed)) {
        result = Result::Held;
    } else if (!failed && waitMs > 0) {
        const long long deadline = MonotonicMs() + waitMs;
        const int notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (notices >= 0)
            inotify_add_watch(notices, lockPath.c_str(), IN_CLOSE_WRITE | IN_DONT_FOLLOW);
        for (;;) {
            const long long left = deadline - MonotonicMs();
            if (left <= 0) break;
            pollfd wait{notices, POLLIN, 0};
            poll(&wait, notices >= 0 ? 1 : 0, int(std::min(left, kRetryMs)));
            if (notices >= 0) {
                char drain[4096];
                while (read(notices, drain, sizeof drain) > 0) {
                }
            }
            if (TryLock(fd, &failed)) {
                result = Result::Held;
                break;
            }
            if (failed) break;
        }
        if (notices >= 0) close(notices);
    }
    if (failed) result = Result::Failed;
    if (result == Result::Held) {
        m_fd = fd;
    } else {
        close(fd);
    }
    return result;
}

}  // namespace win::registry
