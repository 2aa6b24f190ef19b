// The icon that menus, docks and file managers show for the program: the type 1 craft flying
// across a round patch of night sky, in full colour with an alpha channel. It is drawn afresh
// at every size, so small icons stay sharp rather than being scaled copies of a large one.
#pragma once

#include <array>

#include "CoverageImage.h"

namespace artgen {

// The sizes a desktop icon theme is given, in pixels a side.
inline constexpr std::array<int, 6> kDesktopIconSizes = {16, 32, 48, 64, 128, 256};

// The icon at `side` x `side` pixels: colour, and coverage as alpha.
CoverageImage RenderDesktopIcon(int side);

}  // namespace artgen
