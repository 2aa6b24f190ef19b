// Turns float renderings into 8-bit pictures by nearest-colour search in a colour table.
#pragma once

#include "CoverageImage.h"
#include "IndexedImage.h"

namespace artgen {

// A sprite frame: pixels less than half covered that the frame's border reaches through other such
// pixels become the transparent index 255; every other pixel is opaque and never uses index 255.
// A partly covered edge pixel is blended towards `edgeShade`, a mid tone that sits well on both the
// black sky and a desktop. Pinholes the border cannot reach (a gap between a leg and the hull, say)
// are closed with `gapShade`: index 255 means the background round the craft and nothing else.
IndexedImage QuantizeSprite(const CoverageImage& image, const ColorTable& table,
                            const Rgb& edgeShade, const Rgb& gapShade);

// A picture on a plain background: uncovered pixels take `backgroundIndex` exactly, partly covered
// ones blend towards its colour. With `diffusion` above 0 that share of each pixel's quantisation
// error is passed on to its neighbours (Floyd-Steinberg), which turns the bands of a smooth
// gradient across a sparse part of the table into a fine mix; the background never takes any.
IndexedImage QuantizeOnBackground(const CoverageImage& image, const ColorTable& table,
                                  int backgroundIndex, float diffusion = 0.0f);

}  // namespace artgen
