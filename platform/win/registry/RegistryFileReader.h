// Reading the store file as users keep it: through symlinks, never blocking (a FIFO or a device
// at the path would otherwise hang or feed the reader without end), regular files only, and no
// more than kMaxRegistryFileBytes; anything else is unreadable.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/registry/RegistryFileIdentity.h"
#include "platform/win/registry/RegistryTextEncoding.h"

namespace win::registry {

// A store of eight settings is a few hundred bytes; a megabyte leaves room for anything else a
// person keeps beside them, and bounds what a read costs in time and memory.
constexpr std::size_t kMaxRegistryFileBytes = std::size_t(1) << 20;

enum class RegistryFileState {
    Missing,     // no file (or a plain file where a folder of the path should be)
    Present,     // a regular file within the size cap
    Unreadable,  // anything else: not a regular file, too large, or an error
};

// One stat of the file at `path`, following symlinks; `identity` is set for a present file.
RegistryFileState StatRegistryFile(const std::string& path, RegistryFileIdentity* identity);

struct RegistryFileContents {
    RegistryFileState state = RegistryFileState::Missing;
    std::string text;  // UTF-8
    RegistryEncoding encoding = RegistryEncoding::Utf8;
    // Of the file that was read; `stable` is false when it changed while being read.
    RegistryFileIdentity identity;
    bool stable = false;
};

RegistryFileContents ReadRegistryFile(const std::string& path);

}  // namespace win::registry
