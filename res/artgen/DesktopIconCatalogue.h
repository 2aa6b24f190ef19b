// The desktop icon files, one PNG a size, named orvandel-<side>.png; installed into the icon
// theme, never into the resource script.
#pragma once

#include <vector>

#include "ArtCatalogue.h"

namespace artgen {

std::vector<ArtFile> DesktopIconCatalogue();

}  // namespace artgen
