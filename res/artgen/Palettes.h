// The program's two colour tables: one shared by every sprite sheet, one shared by the dialog
// pictures.
#pragma once

#include "ColorTable.h"

namespace artgen {

// Static colours at 0-9 and 246-255 (white at 255, the transparent index); greys, steel blues and
// the colours of the lights, windows and glass at 10-245.
const ColorTable& SpriteTable();

// Static colours at both ends (light grey, the dialog face, at 7); a general spread of colour
// ramps in between, for the craft stills and the logo.
const ColorTable& PictureTable();

}  // namespace artgen
