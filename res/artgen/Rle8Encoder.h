// The 8-bit run-length encoding of device-independent bitmaps.
#pragma once

#include <cstdint>
#include <vector>

#include "IndexedImage.h"

namespace artgen {

// Encodes the picture bottom row first, as the bitmap format stores it: runs of equal pixels as
// (count, index) pairs, stretches of differing pixels in absolute mode (padded to an even
// length), an end-of-line escape after every row but the last and an end-of-bitmap escape at the
// end.
std::vector<std::uint8_t> EncodeRle8(const IndexedImage& image);

}  // namespace artgen
