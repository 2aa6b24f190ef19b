#include "platform/win/registry/RegistryStore.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/win/registry/RegistryDocumentCache.h"
#include "platform/win/registry/RegistryFileReader.h"
#include "platform/win/registry/RegistryFileWriter.h"
#include "platform/win/registry/RegistryLock.h"
#include "platform/win/registry/RegistryTextEncoding.h"
#include "platform/win/registry/RegistryWriteBatch.h"

namespace win::registry {

namespace {

constexpr std::string_view kRoot = "HKEY_CURRENT_USER";

bool IsAlwaysPresent(std::string_view keyPath) {
    if (keyPath.empty()) return true;
    if (keyPath.size() != 8) return false;
    for (std::size_t i = 0; i < 8; ++i) {
        if ((keyPath[i] | 0x20) != "software"[i]) return false;
    }
    return true;
}

std::string FullPath(std::string_view keyPath) {
    std::string path(kRoot);
    if (!keyPath.empty()) {
        path += '\\';
        path += keyPath;
    }
    return path;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t cut = path.rfind('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

// Creates every missing folder of `dir`, private to the user as settings are.
bool MakeDirectories(const std::string& dir) {
    for (std::size_t cut = dir.find('/', 1);; cut = dir.find('/', cut + 1)) {
        const std::string prefix = dir.substr(0, cut);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (cut == std::string::npos) break;
    }
    struct stat info;
    return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

RegistryStore::RegistryStore(std::string path) : m_path(std::move(path)) {}

std::string RegistryStore::CurrentUserPath() {
    if (const char* path = std::getenv("ORVANDEL_REGISTRY"); path && *path) {
        return path;
    }
    // A relative XDG_CONFIG_HOME is invalid by the base-directory convention and is ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        return std::string(config) + "/orvandel/user.reg";
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || !*home) {
        return {};
    }
    return std::string(home) + "/.config/orvandel/user.reg";
}

RegistryStatus RegistryStore::OpenKey(std::string_view keyPath) const {
    if (IsAlwaysPresent(keyPath)) {
        return RegistryStatus::Ok;
    }
    std::shared_ptr<const RegistryDocument> document;
    if (const RegistryStatus status = Load(&document); status != RegistryStatus::Ok) {
        return status;
    }
    return document->HasKey(FullPath(keyPath)) ? RegistryStatus::Ok : RegistryStatus::NotFound;
}

RegistryStatus RegistryStore::CreateKey(std::string_view keyPath, bool* created) {
    *created = false;
    // An existing key is opened without the lock, so that reading settings from a store the
    // user cannot write still works.
    const RegistryStatus existing = OpenKey(keyPath);
    if (existing != RegistryStatus::NotFound) {
        return existing;
    }
    RegistryChange change = RegistryChange::AddKey(FullPath(keyPath));
    *created = true;
    if (RegistryWriteBatch::IsOpen()) {
        RegistryWriteBatch::Hold(m_path, std::move(change));
        return RegistryStatus::Ok;
    }
    const RegistryStatus status = Commit({std::move(change)});
    return status == RegistryStatus::Busy ? RegistryStatus::Ok : status;
}

RegistryStatus RegistryStore::QueryValue(std::string_view keyPath, std::string_view name,
                                         RegistryValue* value) const {
    std::shared_ptr<const RegistryDocument> document;
    if (const RegistryStatus status = Load(&document); status != RegistryStatus::Ok) {
        return status;
    }
    const RegistryValue* found = document->FindValue(FullPath(keyPath), name);
    if (!found) {
        return RegistryStatus::NotFound;
    }
    *value = *found;
    return RegistryStatus::Ok;
}

RegistryStatus RegistryStore::SetValue(std::string_view keyPath, std::string_view name,
                                       const RegistryValue& value) {
    RegistryChange change = RegistryChange::SetValue(FullPath(keyPath), name, value);
    if (!RegistryWriteBatch::IsOpen()) {
        return Commit({std::move(change)});
    }
    // A store that cannot be written to is known now; the rest shows at the commit.
    std::shared_ptr<const RegistryDocument> document;
    if (const RegistryStatus status = Load(&document); status != RegistryStatus::Ok) {
        return status;
    }
    RegistryWriteBatch::Hold(m_path, std::move(change));
    return RegistryStatus::Ok;
}

RegistryStatus RegistryStore::Load(std::shared_ptr<const RegistryDocument>* document) const {
    RegistrySnapshot snapshot = RegistryDocumentCache::Current(m_path);
    if (!snapshot.document) {
        return RegistryStatus::Corrupt;
    }
    const std::vector<RegistryChange>* held = RegistryWriteBatch::Held(m_path);
    if (!held) {
        *document = std::move(snapshot.document);
        return RegistryStatus::Ok;
    }
    auto pending = std::make_shared<RegistryDocument>(*snapshot.document);
    for (const RegistryChange& change : *held) {
        change.ApplyTo(*pending);
    }
    *document = std::move(pending);
    return RegistryStatus::Ok;
}

RegistryStatus RegistryStore::Commit(const std::vector<RegistryChange>& changes) {
    if (m_path.empty()) {
        return RegistryStatus::IoError;
    }
    const std::string target = RegistrySaveTarget(m_path);
    if (target.empty() || !MakeDirectories(DirectoryOf(target))) {
        return RegistryStatus::IoError;
    }
    bool storesValues = false;
    for (const RegistryChange& change : changes) {
        storesValues = storesValues || change.setsValue;
    }
    // A key that is only created can wait for a later write; a value must not be lost for a
    // moment's contention, but no lock holder may stall the program for long either.
    RegistryLock lock;
    switch (lock.Acquire(target + ".lock", storesValues ? kLockWaitMs : 0)) {
        case RegistryLock::Result::Held:
            break;
        case RegistryLock::Result::Busy:
            return RegistryStatus::Busy;
        case RegistryLock::Result::Failed:
            return RegistryStatus::IoError;
    }
    // Under the lock the file is always read afresh: another writer may have replaced it with a
    // file that happens to look the same to a stat.
    RegistrySnapshot snapshot = RegistryDocumentCache::Reread(m_path);
    if (!snapshot.document) {
        return RegistryStatus::Corrupt;
    }
    auto document = std::make_shared<RegistryDocument>(*snapshot.document);
    bool changed = false;
    for (const RegistryChange& change : changes) {
        changed = change.ApplyTo(*document) || changed;
    }
    if (!changed) {
        return RegistryStatus::Ok;
    }
    // A read-only file is the user's decision; a save that would make the file too large to read
    // back, or that cannot keep its encoding, would lose everything in it.
    const std::optional<std::string> bytes =
        EncodeRegistryText(document->Format(), snapshot.encoding);
    if (!RegistryTargetWritable(target) || !bytes || bytes->size() > kMaxRegistryFileBytes) {
        return RegistryStatus::IoError;
    }
    RegistryFileIdentity written;
    if (!ReplaceRegistryFile(target, *bytes, &written)) {
        return RegistryStatus::IoError;
    }
    RegistryDocumentCache::Remember(m_path, written, {std::move(document), snapshot.encoding});
    return RegistryStatus::Ok;
}

}  // namespace win::registry
