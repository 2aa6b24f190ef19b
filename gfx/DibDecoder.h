// Decoding of 8-bit device-independent bitmaps (bottom-up, uncompressed or RLE8) into a surface,
// with every row, run and delta checked against the image and against the bytes available.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/Surface.h"

namespace gfx {

// The fields of a DIB's header that decoding reads, in the header's own units. The platform
// fills it from its BITMAPINFOHEADER.
struct DibHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: bottom-up
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;  // kDibRgb or kDibRle8 (the header's biCompression values)
};
constexpr std::uint32_t kDibRgb = 0;
constexpr std::uint32_t kDibRle8 = 1;

// Bytes of one uncompressed 8-bit row: the width rounded up to a multiple of 4.
std::uint64_t DibRowBytes(std::int64_t width);

// Sets scan lines [start, start + lines) of an 8-bit bottom-up DIB into `dst`. Scan line 0 is the
// picture's bottom row; scan line s lands on row (height - 1 - s) of `dst`, so the picture's
// top-left pixel is dst's (0, 0). Each source byte becomes lut[byte]. Pixels and rows outside
// `dst` are skipped.
//
// kDibRgb: `bits` holds the requested scan lines, bottom first, each DibRowBytes(width) long.
// kDibRle8: `bits` holds the whole encoded picture; pixels it leaves unspecified in the requested
// lines become 0 (black), runs and deltas that leave the picture are clipped, and decoding stops
// at the end of the picture, at the end-of-bitmap code, or when the data runs out.
//
// Nothing is read at or beyond bits + available. Returns the number of scan lines set: fewer
// than asked when the data ends early, 0 for anything but an 8-bit bottom-up kDibRgb or kDibRle8
// picture.
int DecodeDib(Surface& dst, const DibHeader& header, unsigned start, unsigned lines,
              const void* bits, std::size_t available, const std::uint32_t lut[256]);

}  // namespace gfx
