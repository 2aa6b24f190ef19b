// The exclusive lock that serialises writers of one store file. It lives in a file of its own
// ("<file>.lock") because the store itself is replaced by every save. Waits for it are bounded, so
// that another process holding it can only delay a save, never hang the program.
#pragma once

#include <string>

namespace win::registry {

class RegistryLock {
public:
    enum class Result {
        Held,    // this object holds the lock until it is destroyed
        Busy,    // another process held it for the whole wait
        Failed,  // the lock file cannot be opened (or is a symlink) or locked
    };

    RegistryLock() = default;
    ~RegistryLock();
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

    // Tries for the lock of `lockPath` for at most `waitMs` milliseconds (0: one try).
    Result Acquire(const std::string& lockPath, int waitMs);

private:
    int m_fd = -1;
};

}  // namespace win::registry
