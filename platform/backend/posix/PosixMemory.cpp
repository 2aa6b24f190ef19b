// PageMemory on POSIX.
#include <sys/mman.h>
#include <unistd.h>

#include "platform/backend/PageMemory.h"

namespace backend {

std::size_t PageSize() {
    static const std::size_t size = [] {
        const long s = sysconf(_SC_PAGESIZE);
        return s > 0 ? std::size_t(s) : std::size_t(4096);
    }();
    return size;
}

bool ReleaseZeroFilledPages(void* begin, std::size_t bytes) {
    // Private anonymous memory reads as zero after MADV_DONTNEED: the contents stay as they are.
    return madvise(begin, bytes, MADV_DONTNEED) == 0;
}

}  // namespace backend
