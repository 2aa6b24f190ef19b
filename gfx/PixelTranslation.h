// Which pixel value shows a colour in each format: the colour itself on Rgb32, a system palette
// index on Indexed8, black (0) or white (1) on Mono1.
#pragma once

#include <cstdint>

#include "gfx/Color.h"
#include "gfx/Surface.h"

namespace gfx {

class Palette;

// A plain colour: on Indexed8 the nearest entry of the current system palette.
std::uint32_t PixelForColor(PixelFormat format, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Entry `index` of a logical palette: on Indexed8 the system entry its realisation mapped it to
// (the nearest system entry while it was never realised).
std::uint32_t PixelForPaletteEntry(PixelFormat format, const Palette& palette, int index);

// The translation table for 8-bit DIB data: `out[i]` is the pixel value for colour-table entry i.
// On Indexed8 each colour goes to the nearest entry of `palette` (the one at the same index when
// it holds exactly that colour, so that an identity palette keeps pixel value = index) and
// through its realisation to a system index; without a realised palette, to the nearest system
// entry. `count` is at most 256; entries beyond it translate to 0.
void BuildDibTranslation(const PaletteColor* colors, int count, PixelFormat format,
                         const Palette* palette, std::uint32_t out[256]);

}  // namespace gfx
