// Blits and fills between surfaces. Pixels combine bitwise (RasterOp); a source of another
// format is converted first (ConvertPixel). Every operation writes only pixels that lie inside
// `clip` and inside the destination, and whose source pixel lies inside the source; it returns
// the rectangle of the destination it wrote, empty when nothing. Source and destination may be
// the same surface and overlap.
#pragma once

#include <cstdint>

#include "gfx/IntRect.h"
#include "gfx/RasterOp.h"
#include "gfx/Surface.h"

namespace gfx {

// The w x h rectangle of `src` at (sx, sy) onto `dst` at (dx, dy). Chooses a fast path for the
// common format pairs (Rgb32 or Indexed8 destinations with a source of the same format or Mono1,
// Mono1 onto Mono1) and the reference otherwise.
IntRect Blit(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h,
             RasterOp op, const IntRect& clip);

// The same, one pixel at a time with every bound checked per pixel: the plain definition that the
// fast paths are tested against.
IntRect BlitReference(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w,
                      int h, RasterOp op, const IntRect& clip);

// Sets every pixel of `rect` to `value`.
IntRect FillRect(Surface& dst, const IntRect& rect, std::uint32_t value, const IntRect& clip);

// Flips every pixel of `rect` (D = ~D within the format's width).
IntRect InvertRect(Surface& dst, const IntRect& rect, const IntRect& clip);

// The bounds of a surface, for callers that clip to nothing else.
inline IntRect BoundsOf(const Surface& s) { return {0, 0, s.width(), s.height()}; }

}  // namespace gfx
