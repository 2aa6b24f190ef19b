// Giving the system back the memory of pages that hold only zero bytes. A page of private
// anonymous memory (from malloc or new) that is released reads as zero again, with no memory of
// its own until it is written, so nothing that reads it sees a change. Internal to platform/win.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win::gdi {

// Releases the whole pages inside [begin, begin + bytes) whose bytes are all zero; pages only
// partly inside are kept. The memory must be private and anonymous. Returns the bytes released.
std::size_t ReleaseZeroPages(std::uint8_t* begin, std::size_t bytes);

}  // namespace win::gdi
