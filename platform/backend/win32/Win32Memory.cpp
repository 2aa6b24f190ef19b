// PageMemory on Windows. Large heap blocks are the system's own private allocations; pages of one
// committed read-write region are decommitted, which frees their memory, and committed again at
// once, which makes them zero-filled pages with no memory until written. A range that is not one
// such region is left alone.
#include <windows.h>

#include <cstdlib>

#include "platform/backend/PageMemory.h"

namespace backend {

std::size_t PageSize() {
    static const std::size_t size = [] {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize > 0 ? std::size_t(info.dwPageSize) : std::size_t(4096);
    }();
    return size;
}

bool ReleaseZeroFilledPages(void* begin, std::size_t bytes) {
    if (begin == nullptr || bytes == 0) return false;
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(begin, &region, sizeof region) != sizeof region) return false;
    const auto* start = static_cast<const char*>(begin);
    const auto* regionEnd = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    if (region.State != MEM_COMMIT || region.Type != MEM_PRIVATE ||
        region.Protect != PAGE_READWRITE || start + bytes > regionEnd)
        return false;
    if (!VirtualFree(begin, bytes, MEM_DECOMMIT)) return false;
    // The range is still reserved, so committing it again cannot meet another allocation; it can
    // fail only when the system is out of commit, and the memory would then be unusable.
    if (VirtualAlloc(begin, bytes, MEM_COMMIT, PAGE_READWRITE) != begin) std::abort();
    return true;
}

}  // namespace backend
