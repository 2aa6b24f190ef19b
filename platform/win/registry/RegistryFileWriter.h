// Replacing the store file the way a user who keeps it by hand expects: a symlink is followed and
// the file it leads to is replaced, in that file's folder; the new file keeps the old one's mode
// and owner; a file without write permission is not replaced. The new version is written to a
// temporary file beside the old one, synced and renamed over it, so a crash leaves one or the
// other.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/registry/RegistryFileIdentity.h"

namespace win::registry {

// The file a save of `path` replaces: `path`, or where its chain of symlinks ends (which need not
// exist yet). Empty when the chain does not end.
std::string RegistrySaveTarget(const std::string& path);

// False when `target` exists and is read-only (no write permission bit, or none for this
// process), or is not a regular file.
bool RegistryTargetWritable(const std::string& target);

// Replaces `target` with `bytes`; `written` receives the new file's identity. False when
// anything fails, and then the old file stands.
bool ReplaceRegistryFile(const std::string& target, std::string_view bytes,
                         RegistryFileIdentity* written);

}  // namespace win::registry
