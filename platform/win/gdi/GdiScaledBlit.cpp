// Resampling blits between device scales, by whole-pixel replication or sampling.
#include "platform/win/gdi/GdiScaledBlit.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "gfx/Blit.h"

namespace win::gdi {

namespace {

int Saturate(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

int ScaledLength(int length, int scale) { return Saturate(std::int64_t(length) * scale); }

gfx::IntRect ScaledBlit(DrawTarget& dest, int x, int y, const DrawTarget& source, int xSrc,
                        int ySrc, int cx, int cy, gfx::RasterOp op) {
    // Limit the rectangle to what the source holds and the destination may show, in pixels of
    // the contexts, so that the resampled copy stays small.
    const gfx::IntRect wanted{xSrc, ySrc, Saturate(std::int64_t(xSrc) + cx),
                              Saturate(std::int64_t(ySrc) + cy)};
    const gfx::IntRect inSource = wanted.intersected(ContextBounds(source));
    if (inSource.empty()) return {};
    const std::int64_t shiftX = std::int64_t(x) - xSrc, shiftY = std::int64_t(y) - ySrc;
    const gfx::IntRect atDest{Saturate(inSource.left + shiftX), Saturate(inSource.top + shiftY),
                              Saturate(inSource.right + shiftX),
                              Saturate(inSource.bottom + shiftY)};
    const gfx::IntRect shown = atDest.intersected(ContextBounds(dest));
    if (shown.empty()) return {};
    const int width = shown.width(), height = shown.height();
    const int fromX = Saturate(shown.left - shiftX) - source.left;
    const int fromY = Saturate(shown.top - shiftY) - source.top;

    // The source pixels at the destination's scale, in the source's format.
    const int a = source.scale, b = dest.scale;
    gfx::Surface resampled(width * b, height * b, source.view.format());
    for (int row = 0; row < height * b; ++row) {
        const int sy = (fromY + row / b) * a;
        for (int column = 0; column < width * b; ++column)
            resampled.SetPixelAt(column, row, source.view.PixelAt((fromX + column / b) * a, sy));
    }
    return gfx::Blit(dest.view, (shown.left - dest.left) * b, (shown.top - dest.top) * b, resampled,
                     0, 0, width * b, height * b, op, gfx::BoundsOf(dest.view));
}

}  // namespace win::gdi
