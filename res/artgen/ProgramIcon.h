// The program icon's images: a flat saucer against a night sky in 16 colours at 32 x 32 and
// 16 x 16, and the type 1 craft in 256 colours at 32 x 32. Beside it, in an icon of its own, the
// craft at 48 x 48 for window managers and docks, which show icons larger than 32 pixels.
#pragma once

#include <vector>

#include "IconFile.h"

namespace artgen {

std::vector<IconImage> RenderProgramIcon();
std::vector<IconImage> RenderLargeWindowIcon();

}  // namespace artgen
