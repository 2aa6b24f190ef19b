// What tells one version of the store file from another without reading it: the device and inode
// (a save renames a new file into place), the size and the modification time in nanoseconds (an
// edit in place), and the status change time, which every write and every change of the other
// timestamps moves on, so that an edit of the same size whose modification time was put back is
// still told apart. One stat gives all five.
#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace win::registry {

struct RegistryFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    static RegistryFileIdentity Of(const struct stat& info) {
        return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
                Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
    }

    bool operator==(const RegistryFileIdentity&) const = default;

private:
    static std::int64_t Nanoseconds(const struct timespec& t) {
        return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }
};

}  // namespace win::registry
