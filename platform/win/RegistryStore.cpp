#include "platform/win/RegistryStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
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
    RegistryDocument document;
    if (const RegistryStatus status = Load(&document); status != RegistryStatus::Ok) {
        return status;
    }
    return document.HasKey(FullPath(keyPath)) ? RegistryStatus::Ok : RegistryStatus::NotFound;
}

RegistryStatus RegistryStore::CreateKey(std::string_view keyPath, bool* created) {
    *created = false;
    // An existing key is opened without the lock, so that reading settings from a store the
    // user cannot write still works.
    const RegistryStatus existing = OpenKey(keyPath);
    if (existing != RegistryStatus::NotFound) {
        return existing;
    }
    const std::string path = FullPath(keyPath);
    return Modify([&](RegistryDocument& document) { return *created = document.AddKey(path); });
}

RegistryStatus RegistryStore::QueryValue(std::string_view keyPath, std::string_view name,
                                         RegistryValue* value) const {
    RegistryDocument document;
    if (const RegistryStatus status = Load(&document); status != RegistryStatus::Ok) {
        return status;
    }
    const RegistryValue* found = document.FindValue(FullPath(keyPath), name);
    if (!found) {
        return RegistryStatus::NotFound;
    }
    *value = *found;
    return RegistryStatus::Ok;
}

RegistryStatus RegistryStore::SetValue(std::string_view keyPath, std::string_view name,
                                       const RegistryValue& value) {
    const std::string path = FullPath(keyPath);
    return Modify([&](RegistryDocument& document) {
        const RegistryValue* old = document.FindValue(path, name);
        if (old && *old == value) {
            return false;
        }
        document.SetValue(path, name, value);
        return true;
    });
}

RegistryStatus RegistryStore::Load(RegistryDocument* document) const {
    const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file, or a plain file where a folder of its path should be: nothing is stored.
        if (errno == ENOENT || errno == ENOTDIR) {
            *document = RegistryDocument();
            return RegistryStatus::Ok;
        }
        return RegistryStatus::Corrupt;
    }
    std::string text;
    char buffer[8192];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return RegistryStatus::Corrupt;
        }
        if (n == 0) break;
        text.append(buffer, std::size_t(n));
    }
    close(fd);
    std::optional<RegistryDocument> parsed = RegistryDocument::Parse(text);
    if (!parsed) {
        return RegistryStatus::Corrupt;
    }
    *document = std::move(*parsed);
    return RegistryStatus::Ok;
}

RegistryStatus RegistryStore::Modify(const std::function<bool(RegistryDocument&)>& change) {
    if (m_path.empty() || !MakeDirectories(DirectoryOf(m_path))) {
        return RegistryStatus::IoError;
    }
    // The lock lives in its own file because the store itself is replaced by every save.
    const int lock = open((m_path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        return RegistryStatus::IoError;
    }
    while (flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(lock);
            return RegistryStatus::IoError;
        }
    }
    RegistryDocument document;
    RegistryStatus status = Load(&document);
    if (status == RegistryStatus::Ok && change(document)) {
        status = Save(document);
    }
    close(lock);  // Closing the descriptor releases the lock.
    return status;
}

RegistryStatus RegistryStore::Save(const RegistryDocument& document) const {
    // Only the lock holder uses this name, so one fixed name suffices; a leftover from a writer
    // that was killed is removed first.
    const std::string temp = m_path + ".tmp";
    unlink(temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return RegistryStatus::IoError;
    }
    const bool written = WriteAll(fd, document.Format()) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || rename(temp.c_str(), m_path.c_str()) != 0) {
        unlink(temp.c_str());
        return RegistryStatus::IoError;
    }
    // The rename itself must reach the disk before the change counts as saved.
    const int dir = open(DirectoryOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return RegistryStatus::IoError;
    }
    const bool synced = fsync(dir) == 0 || errno == EINVAL;
    close(dir);
    return synced ? RegistryStatus::Ok : RegistryStatus::IoError;
}
