// The frame count file on POSIX: created or truncated to eight bytes, mapped shared for the
// counter.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/backend/FrameCountFile.h"

namespace backend {

FrameCountFile::FrameCountFile() {
    const char* path = std::getenv("ORVANDEL_FRAME_COUNT_FILE");
    if (path == nullptr || *path == '\0') return;
    const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (ftruncate(fd, sizeof(std::uint64_t)) == 0) {
        void* map = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) m_count = static_cast<std::uint64_t*>(map);
    }
    close(fd);
}

FrameCountFile::~FrameCountFile() {
    if (m_count != nullptr) munmap(m_count, sizeof(std::uint64_t));
}

}  // namespace backend
