// The maker's logo for the about box: a waving cartoon figure with the maker's name set vertically
// beside it, on the dialog's light grey face.
#pragma once

#include "IndexedImage.h"

namespace artgen {

inline constexpr int kLogoWidth = 110;
inline constexpr int kLogoHeight = 120;

IndexedImage RenderLogo();

}  // namespace artgen
