// The parsed store file, kept by the file's identity: a read whose stat finds the same device,
// inode, size, modification and status change times uses the document parsed before, and any other
// file is read and parsed afresh. So a read costs one stat, and an edit from outside is seen at the
// next read.
#pragma once

#include <memory>
#include <string>

#include "platform/win/registry/RegistryDocument.h"
#include "platform/win/registry/RegistryFileIdentity.h"
#include "platform/win/registry/RegistryTextEncoding.h"

namespace win::registry {

struct RegistrySnapshot {
    // Null when the file is unreadable or malformed; a missing or empty file is an empty document.
    std::shared_ptr<const RegistryDocument> document;
    RegistryEncoding encoding = RegistryEncoding::Utf8;
};

class RegistryDocumentCache {
public:
    // The document at `path` as it stands now.
    static RegistrySnapshot Current(const std::string& path);

    // Reads and parses the file whatever is cached, for a writer that holds the lock.
    static RegistrySnapshot Reread(const std::string& path);

    // A document this process has just saved at `path`, as the file it wrote.
    static void Remember(const std::string& path, const RegistryFileIdentity& identity,
                         RegistrySnapshot snapshot);
};

}  // namespace win::registry
