// Releasing zero pages: each whole page is tested, and runs of zero pages go back together.
#include "platform/win/gdi/ZeroPages.h"

#include <cstring>

#include "platform/backend/PageMemory.h"

namespace win::gdi {

namespace {

// All bytes zero: the words are or-ed together without an early exit, which vectorises.
bool IsZeroPage(const std::uint8_t* page, std::size_t size) {
    std::uint64_t any = 0;
    for (std::size_t i = 0; i < size; i += sizeof any) {
        std::uint64_t word;
        std::memcpy(&word, page + i, sizeof word);
        any |= word;
    }
    return any == 0;
}

std::size_t Release(std::uint8_t* from, std::uint8_t* to) {
    if (to <= from) return 0;
    return backend::ReleaseZeroFilledPages(from, std::size_t(to - from)) ? std::size_t(to - from)
                                                                         : 0;
}

}  // namespace

std::size_t ReleaseZeroPages(std::uint8_t* begin, std::size_t bytes) {
    if (begin == nullptr) return 0;
    const std::size_t page = backend::PageSize();
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + bytes) / page * page;
    std::size_t released = 0;
    std::uint8_t* run = nullptr;  // the start of the current run of zero pages
    for (std::uintptr_t at = first; at + page <= last; at += page) {
        auto* p = reinterpret_cast<std::uint8_t*>(at);
        if (IsZeroPage(p, page)) {
            if (run == nullptr) run = p;
        } else if (run != nullptr) {
            released += Release(run, p);
            run = nullptr;
        }
    }
    if (run != nullptr) released += Release(run, reinterpret_cast<std::uint8_t*>(last));
    return released;
}

}  // namespace win::gdi
