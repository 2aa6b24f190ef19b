// The two erases that draw a picture transparently through its monochrome mask, done as one pass
// over the destination. Mask erase then picture erase (D = M & ~D, then D = S & ~D) leave
// D = S & D where the mask is white and D = S where it is black: a select, which reads and writes
// each destination pixel once instead of twice.
#pragma once

#include <optional>

#include "gfx/IntRect.h"
#include "gfx/Surface.h"

namespace gfx {

// Writes exactly what Blit(dst, dx, dy, mask, mx, my, w, h, Erase, clip) followed by
// Blit(dst, dx, dy, image, ix, iy, w, h, Erase, clip) writes, and returns the union of what they
// write. One pass when `mask` is Mono1, `image` has dst's format (Rgb32 or Indexed8), both clip
// to the same rectangle and neither shares memory with dst; the two blits otherwise.
IntRect BlitMaskedErasePair(Surface& dst, int dx, int dy, const Surface& mask, int mx, int my,
                            const Surface& image, int ix, int iy, int w, int h,
                            const IntRect& clip);

// The rectangle the pair writes when it runs as one pass (possibly empty); nothing when it
// would run as the two blits.
std::optional<IntRect> MaskedErasePairOnePassRect(const Surface& dst, int dx, int dy,
                                                  const Surface& mask, int mx, int my,
                                                  const Surface& image, int ix, int iy, int w,
                                                  int h, const IntRect& clip);

// The pair over a copy not yet made: inside `part`, which lies in the pair's one-pass rectangle,
// writes what copying `under` there (the pixel at (x + ux, y + uy) of `under` to (x, y)) and
// then the pair would write, reading `under` in place of the destination. `under` has dst's
// format and shares no memory with it.
void BlitMaskedErasePairOver(Surface& dst, int dx, int dy, const Surface& mask, int mx, int my,
                             const Surface& image, int ix, int iy, const IntRect& part,
                             const Surface& under, int ux, int uy);

}  // namespace gfx
