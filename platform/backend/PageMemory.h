// Pages of the program's memory handed back to the system: the pages stay usable and read as zero,
// with no memory of their own until they are written. Linux releases them with madvise; Windows
// decommits and commits them again.
#pragma once

#include <cstddef>

namespace backend {

// The system's page size in bytes.
std::size_t PageSize();

// Releases [begin, begin + bytes), whole pages of private memory (the heap's) whose bytes are all
// zero. False when the system kept them; they read as zero either way.
bool ReleaseZeroFilledPages(void* begin, std::size_t bytes);

}  // namespace backend
