// Presenting the 8-bit display: Indexed8 pixels turned into 0x00RRGGBB through a lookup table
// (normally gfx::Display::SystemPaletteRgb()).
#pragma once

#include <cstdint>

#include "gfx/Surface.h"

namespace gfx {

// Converts the w x h rectangle at (x, y) of `src`, clipped to src, to `dst`, where `dst` points
// at the destination of src's pixel (x, y) and rows are dstStrideBytes apart. A rectangle that
// starts outside src starts writing as far in as the clipped rectangle does.
void ConvertIndexedToRgb32(const Surface& src, int x, int y, int w, int h,
                           const std::uint32_t lut[256], std::uint32_t* dst, int dstStrideBytes);

}  // namespace gfx
