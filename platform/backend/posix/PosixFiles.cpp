// NativeFile over POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/backend/NativeFile.h"

namespace backend {

FileHandle OpenRegularFile(const char* path, FileAccess access, bool create) {
    if (!path) return kNoFile;
    int oflags = O_CLOEXEC;
    switch (access) {
        case FileAccess::Read:
            oflags |= O_RDONLY;
            break;
        case FileAccess::Write:
            oflags |= O_WRONLY;
            break;
        case FileAccess::ReadWrite:
            oflags |= O_RDWR;
            break;
    }
    if (create) oflags |= O_CREAT | O_TRUNC;
    // Opening a FIFO without O_NONBLOCK would already wait for a writer; the type is checked on
    // the open descriptor, so nothing can be swapped in between a check and the open.
    int fd;
    do {
        fd = ::open(path, oflags | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return kNoFile;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNoFile;
    }
    const int fdFlags = ::fcntl(fd, F_GETFL);
    if (fdFlags < 0 || ::fcntl(fd, F_SETFL, fdFlags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return kNoFile;
    }
    return FileHandle(fd);
}

std::size_t ReadFromFile(FileHandle file, void* buffer, std::size_t count) {
    char* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(int(file), out + done, count - done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return done;
}

bool WriteToFile(FileHandle file, const void* buffer, std::size_t count) {
    const char* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(int(file), in + done, count - done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

std::int64_t SeekFile(FileHandle file, std::int64_t offset, FileOrigin origin) {
    const int whence = origin == FileOrigin::Begin     ? SEEK_SET
                       : origin == FileOrigin::Current ? SEEK_CUR
                                                       : SEEK_END;
    const off_t at = ::lseek(int(file), off_t(offset), whence);
    return at < 0 ? -1 : std::int64_t(at);
}

std::uint64_t FileLength(FileHandle file) {
    struct stat st;
    if (::fstat(int(file), &st) != 0) return 0;
    return std::uint64_t(st.st_size);
}

void CloseFile(FileHandle file) { ::close(int(file)); }

}  // namespace backend
