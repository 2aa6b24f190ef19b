#include "platform/win/registry/RegistryFileWriter.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace win::registry {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

std::string DirectoryOf(const std::string& path) {
    const std::size_t cut = path.rfind('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

std::string RegistrySaveTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        char link[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), link, sizeof link - 1);
        if (n <= 0) return {};
        const std::string target(link, std::size_t(n));
        current = target.front() == '/' ? target : DirectoryOf(current) + "/" + target;
    }
    return {};
}

bool RegistryTargetWritable(const std::string& target) {
    struct stat info {};
    if (stat(target.c_str(), &info) != 0) return errno == ENOENT;
    // The permission bits count even for a process that could override them: a user who made the
    // file read-only meant it.
    return S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 &&
           faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

bool ReplaceRegistryFile(const std::string& target, std::string_view bytes,
                         RegistryFileIdentity* written) {
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;

    // Only the holder of the store's lock uses this name, so one fixed name suffices; a leftover
    // from a writer that was killed is removed first.
    const std::string temp = target + ".tmp";
    unlink(temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    if (exists) {
        // Owner first: changing it may clear mode bits that the chmod then restores.
        struct stat made {};
        ok = fstat(fd, &made) == 0;
        if (ok && (made.st_uid != old.st_uid || made.st_gid != old.st_gid))
            ok = fchown(fd, old.st_uid, old.st_gid) == 0;
        ok = ok && fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    struct stat now {};
    ok = ok && fstat(fd, &now) == 0;
    // Closed before the rename, so that watchers of the store see one replacement and no write.
    if (close(fd) != 0 || !ok || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    // The rename moves the file's status change time on: the identity is the one the file has in
    // place, when it is still the file written here (else a later read parses it afresh).
    struct stat placed {};
    if (stat(target.c_str(), &placed) == 0 && placed.st_dev == now.st_dev &&
        placed.st_ino == now.st_ino && placed.st_size == now.st_size &&
        placed.st_mtim.tv_sec == now.st_mtim.tv_sec &&
        placed.st_mtim.tv_nsec == now.st_mtim.tv_nsec) {
        now = placed;
    }
    *written = RegistryFileIdentity::Of(now);
    // The rename itself must reach the disk before the change counts as saved.
    const int dir = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool synced = fsync(dir) == 0 || errno == EINVAL;
    close(dir);
    return synced;
}

}  // namespace win::registry
