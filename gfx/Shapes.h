// Rectangles and rounded rectangles, outlined with a pen whose width lies inside the shape's
// bounding rectangle and optionally filled inside the outline.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/IntRect.h"
#include "gfx/Surface.h"

namespace gfx {

struct Outline {
    int width = 1;  // pixels, counted inwards from the bounding rectangle; below 1 means 1
    std::uint32_t value = 0;
};

// The shape is `rect` with corners cut by a quarter of an ellipse of ellipseWidth x
// ellipseHeight (no rounding below 2 pixels; clamped to the rectangle). A straight side of the
// outline covers exactly `width` pixels; the corners follow the ellipses of the outer edge and of
// the edge `width` pixels inside it, sampled at pixel centres. `fill` paints what lies inside the
// outline (the whole shape without a pen). Returns a rectangle holding every pixel written.
IntRect DrawRoundRect(Surface& dst, const IntRect& rect, int ellipseWidth, int ellipseHeight,
                      const std::optional<Outline>& pen, const std::optional<std::uint32_t>& fill,
                      const IntRect& clip);

}  // namespace gfx
