// Conversion of single pixel values between formats, as blits between bitmaps of different
// formats need: monochrome 0 is black and 1 white (all ones); a colour pixel becomes monochrome
// 1 only when it is white.
#pragma once

#include <cstdint>

#include "gfx/Surface.h"

namespace gfx {

// Indexed8 and Rgb32 convert through the current system palette.
std::uint32_t ConvertPixel(std::uint32_t value, PixelFormat from, PixelFormat to);

}  // namespace gfx
