// Icon (.ico) and cursor (.cur) files: a directory followed by one device-independent bitmap per
// image, each with its colour (XOR) pixels and its one-bit AND mask.
#pragma once

#include <cstdint>
#include <vector>

#include "IndexedImage.h"

namespace artgen {

struct IconImage {
    IndexedImage pixels;            // indices into the first 2^bitsPerPixel entries of its table
    int bitsPerPixel;               // 4 or 8
    std::vector<bool> transparent;  // AND mask, one flag a pixel, top row first
};

std::vector<std::uint8_t> EncodeIconFile(const std::vector<IconImage>& images);

// A 32 x 32 monochrome cursor that shows nothing: AND mask all ones, XOR mask all zeros, hot spot
// (0, 0).
std::vector<std::uint8_t> EncodeBlankCursorFile();

}  // namespace artgen
