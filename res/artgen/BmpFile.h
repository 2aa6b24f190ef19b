// 8-bit bitmap files: file header, 40-byte information header, a 256-entry colour table and the
// pixel rows, bottom row first.
#pragma once

#include <cstdint>
#include <vector>

#include "IndexedImage.h"

namespace artgen {

enum class BmpCompression { None, Rle8 };

// The packed device-independent bitmap without file header: information header, colour table,
// pixels (rows padded to four bytes, or RLE8-encoded).
std::vector<std::uint8_t> EncodeDib(const IndexedImage& image, BmpCompression compression);

// The same with the 14-byte file header in front, as a .bmp file holds it.
std::vector<std::uint8_t> EncodeBmpFile(const IndexedImage& image, BmpCompression compression);

// Bytes per row of an uncompressed bitmap of this width and depth.
constexpr int DibStride(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

}  // namespace artgen
