// Decoding of 8-bit device-independent bitmaps (bottom-up, uncompressed or RLE8) into a surface,
// with every row, run and delta checked against the image and against the bytes available.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/Surface.h"
#include "platform/win/WinTypes.h"

namespace gfx {

// Bytes of one uncompressed 8-bit row: the width rounded up to a multiple of 4.
std::uint64_t DibRowBytes(std::int64_t width);

// Sets scan lines [start, start + lines) of an 8-bit bottom-up DIB into `dst`. Scan line 0 is the
// picture's bottom row; scan line s lands on row (biHeight - 1 - s) of `dst`, so the picture's
// top-left pixel is dst's (0, 0). Each source byte becomes lut[byte]. Pixels and rows outside
// `dst` are skipped.
//
// BI_RGB: `bits` holds the requested scan lines, bottom first, each DibRowBytes(biWidth) long.
// BI_RLE8: `bits` holds the whole encoded picture; pixels it leaves unspecified in the requested
// lines become 0 (black), runs and deltas that leave the picture are clipped, and decoding stops
// at the end of the picture, at the end-of-bitmap code, or when the data runs out.
//
// Nothing is read at or beyond bits + available. Returns the number of scan lines set: fewer
// than asked when the data ends early, 0 for anything but an 8-bit bottom-up BI_RGB or BI_RLE8
// picture.
int DecodeDib(Surface& dst, const BITMAPINFOHEADER& header, unsigned start, unsigned lines,
              const void* bits, std::size_t available, const std::uint32_t lut[256]);

}  // namespace gfx
