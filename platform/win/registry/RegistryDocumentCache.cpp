#include "platform/win/registry/RegistryDocumentCache.h"

#include <map>
#include <mutex>

#include "platform/win/registry/RegistryFileReader.h"

namespace win::registry {

namespace {

struct Entry {
    RegistryFileIdentity identity;
    RegistrySnapshot snapshot;
};

// A process uses one store; a few more entries cover tests and a changed environment.
constexpr std::size_t kMaxEntries = 4;

class Cache {
public:
    bool Find(const std::string& path, const RegistryFileIdentity& identity,
              RegistrySnapshot* snapshot) {
        std::lock_guard guard(m_mutex);
        const auto it = m_entries.find(path);
        if (it == m_entries.end() || !(it->second.identity == identity)) return false;
        *snapshot = it->second.snapshot;
        return true;
    }

    void Put(const std::string& path, const RegistryFileIdentity& identity,
             const RegistrySnapshot& snapshot) {
        std::lock_guard guard(m_mutex);
        if (m_entries.size() >= kMaxEntries && m_entries.find(path) == m_entries.end())
            m_entries.clear();
        m_entries[path] = Entry{identity, snapshot};
    }

    void Forget(const std::string& path) {
        std::lock_guard guard(m_mutex);
        m_entries.erase(path);
    }

private:
    std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

RegistrySnapshot Empty(RegistryEncoding encoding = RegistryEncoding::Utf8) {
    static const auto empty = std::make_shared<const RegistryDocument>();
    return RegistrySnapshot{empty, encoding};
}

}  // namespace

RegistrySnapshot RegistryDocumentCache::Current(const std::string& path) {
    RegistryFileIdentity identity;
    switch (StatRegistryFile(path, &identity)) {
        case RegistryFileState::Missing:
            return Empty();
        case RegistryFileState::Unreadable:
            return {};
        case RegistryFileState::Present:
            break;
    }
    RegistrySnapshot snapshot;
    if (TheCache().Find(path, identity, &snapshot)) return snapshot;
    return Reread(path);
}

RegistrySnapshot RegistryDocumentCache::Reread(const std::string& path) {
    RegistryFileContents contents = ReadRegistryFile(path);
    RegistrySnapshot snapshot;
    switch (contents.state) {
        case RegistryFileState::Missing:
            TheCache().Forget(path);
            return Empty();
        case RegistryFileState::Unreadable:
            return {};
        case RegistryFileState::Present:
            break;
    }
    snapshot.encoding = contents.encoding;
    if (contents.text.empty()) {
        // An empty file has nothing to protect: it is an empty store.
        snapshot = Empty(contents.encoding);
    } else if (std::optional<RegistryDocument> parsed = RegistryDocument::Parse(contents.text)) {
        snapshot.document = std::make_shared<const RegistryDocument>(std::move(*parsed));
    }
    // A malformed file is remembered too, so that it is not parsed again at every read.
    if (contents.stable) {
        TheCache().Put(path, contents.identity, snapshot);
    } else {
        TheCache().Forget(path);
    }
    return snapshot;
}

void RegistryDocumentCache::Remember(const std::string& path, const RegistryFileIdentity& identity,
                                     RegistrySnapshot snapshot) {
    TheCache().Put(path, identity, snapshot);
}

}  // namespace win::registry
