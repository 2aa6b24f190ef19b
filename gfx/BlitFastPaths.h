// The hot loops of Blit: whole rows of one format pair and one raster operation, written as
// simple loops over words or bytes so that the compiler vectorises them. Internal to gfx.
#pragma once

#include "gfx/IntRect.h"
#include "gfx/RasterOp.h"
#include "gfx/Surface.h"

namespace gfx {

// Writes `rect` of dst from src at (rect.left + ox, rect.top + oy). The rectangle is already
// clipped to both surfaces and the two do not share memory. False when no fast path covers the
// format pair; nothing is written then.
bool BlitFastPath(Surface& dst, const IntRect& rect, const Surface& src, int ox, int oy,
                  RasterOp op);

// BlitFastPath picks one of these once, by what the processor runs. The plain build is what a
// processor without AVX2 runs; the AVX2 build exists where gfx/Avx2Variants.h says so.
bool BlitFastPathPlain(Surface& dst, const IntRect& rect, const Surface& src, int ox, int oy,
                       RasterOp op);
bool BlitFastPathAvx2(Surface& dst, const IntRect& rect, const Surface& src, int ox, int oy,
                      RasterOp op);

// Which of the two builds blits use: the best one for the processor, unless the environment has
// ORVANDEL_BLIT=plain, or a test chose with SetBlitLoops.
enum class BlitLoops { Best, Plain };
BlitLoops CurrentBlitLoops();
void SetBlitLoops(BlitLoops loops);

// BlitFastPath or BlitFastPathPlain, as CurrentBlitLoops says.
bool SelectedBlitFastPath(Surface& dst, const IntRect& rect, const Surface& src, int ox, int oy,
                          RasterOp op);

}  // namespace gfx
