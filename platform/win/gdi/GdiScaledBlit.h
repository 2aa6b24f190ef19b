// Blits between device contexts of different device scales: a picture (one device pixel per
// pixel) onto a dialog shown at a larger scale, each pixel becoming a square of device pixels, or
// such a dialog's pixels read back into a picture, one device pixel sampled per pixel.
#pragma once

#include "gfx/IntRect.h"
#include "gfx/RasterOp.h"
#include "platform/win/gdi/GdiInternal.h"

namespace win::gdi {

// `length` pixels in device pixels at `scale`, saturated.
int ScaledLength(int length, int scale);

// BitBlt's work for targets whose scales differ: the cx x cy rectangle at (xSrc, ySrc) of
// `source` onto `dest` at (x, y), all in the contexts' own coordinates. Returns what it wrote, in
// view coordinates of `dest`.
gfx::IntRect ScaledBlit(DrawTarget& dest, int x, int y, const DrawTarget& source, int xSrc,
                        int ySrc, int cx, int cy, gfx::RasterOp op);

}  // namespace win::gdi
