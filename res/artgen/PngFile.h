// PNG files through libpng: 8-bit RGBA with straight (not premultiplied) alpha, for the desktop
// icons that file managers and menus show.
#pragma once

#include <cstdint>
#include <vector>

#include "CoverageImage.h"

namespace artgen {

// Each pixel's colour is its mean colour and its alpha its coverage. The file carries no time
// stamp, so the same picture always gives the same bytes. Throws when libpng reports an error.
std::vector<std::uint8_t> EncodePngFile(const CoverageImage& image);

}  // namespace artgen
