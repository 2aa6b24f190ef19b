// One line of text drawn straight into pixels that no device context holds (a title bar that the
// display leaves to the program to draw).
#pragma once

#include <cstdint>
#include <string>

#include "gfx/IntRect.h"
#include "gfx/Surface.h"
#include "platform/win/WinTypes.h"

namespace win::text {

// Draws `utf8` with `font` (the default font when null) at `scale` times its size, in `pixel`
// (a value of `target`'s format), from the left edge of `area` (surface coordinates), centred in
// its height; nothing outside `area` changes. False when the font at that size cannot be opened.
bool DrawLineInSurface(gfx::Surface& target, const gfx::IntRect& area, HFONT font, int scale,
                       const std::string& utf8, std::uint32_t pixel);

}  // namespace win::text
