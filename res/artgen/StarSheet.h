// The three star shapes, 8 x 8 pixels each, side by side on the transparent background.
#pragma once

#include "IndexedImage.h"

namespace artgen {

// Frame 0 a single light grey pixel; frame 1 a five-pixel plus sign in greys; frame 2 a nine-pixel
// plus sign with a near-white centre. Every star is centred on pixel (3, 3) of its frame.
IndexedImage RenderStarSheet();

}  // namespace artgen
