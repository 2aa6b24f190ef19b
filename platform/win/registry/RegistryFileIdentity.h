// What tells one version of the store file from another without reading it: the device and inode
// (a save renames a new file into place), the size and the modification time in nanoseconds (an
// edit in place). One stat gives all four.
#pragma once

#include <sys/stat.h>

#include <cstdint>

struct RegistryFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    static RegistryFileIdentity Of(const struct stat& info) {
        return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
                std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
    }

    bool operator==(const RegistryFileIdentity&) const = default;
};
