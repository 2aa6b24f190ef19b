// CFile: binary file access over POSIX descriptors.
#include "platform/afx/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

CFile::~CFile() { Close(); }

BOOL CFile::Open(const char* path, UINT flags, void* /*pError*/) {
    Close();
    if (!path) return FALSE;
    int oflags = O_CLOEXEC;
    if (flags & modeReadWrite) {
        oflags |= O_RDWR;
    } else if (flags & modeWrite) {
        oflags |= O_WRONLY;
    } else {
        oflags |= O_RDONLY;
    }
    if (flags & modeCreate) oflags |= O_CREAT | O_TRUNC;
    // Opening a FIFO without O_NONBLOCK would already wait for a writer; the type is checked on
    // the open descriptor, so nothing can be swapped in between a check and the open.
    int fd;
    do {
        fd = ::open(path, oflags | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return FALSE;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FALSE;
    }
    const int fdFlags = ::fcntl(fd, F_GETFL);
    if (fdFlags < 0 || ::fcntl(fd, F_SETFL, fdFlags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return FALSE;
    }
    m_fd = fd;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (m_fd < 0 || !buffer) return 0;
    char* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, count - done);
        if (n > 0) {
            done += UINT(n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return done;
}

BOOL CFile::Write(const void* buffer, UINT count) {
    if (m_fd < 0 || (!buffer && count > 0)) return FALSE;
    const char* in = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, in + done, count - done);
        if (n > 0) {
            done += UINT(n);
        } else if (n == 0 || errno != EINTR) {
            return FALSE;
        }
    }
    return TRUE;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (m_fd < 0) return ULONGLONG(-1);
    int whence;
    switch (from) {
        case begin:
            whence = SEEK_SET;
            break;
        case current:
            whence = SEEK_CUR;
            break;
        case end:
            whence = SEEK_END;
            break;
        default:
            return ULONGLONG(-1);
    }
    const off_t at = ::lseek(m_fd, off_t(offset), whence);
    return at < 0 ? ULONGLONG(-1) : ULONGLONG(at);
}

ULONGLONG CFile::GetLength() const {
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return 0;
    return ULONGLONG(st.st_size);
}

void CFile::Close() {
    if (m_fd >= 0) {
        // The descriptor is released even when close reports an error, so it is never retried.
        ::close(m_fd);
        m_fd = -1;
    }
}
