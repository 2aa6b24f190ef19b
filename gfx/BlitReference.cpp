// The reference blit: per pixel, every bound tested where the pixel is used. Slow and plain on
// purpose; the fast paths must agree with it exactly.
#include <vector>

#include "gfx/Blit.h"
#include "gfx/PixelConvert.h"

namespace gfx {

IntRect BlitReference(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w,
                      int h, RasterOp op, const IntRect& clip) {
    struct Write {
        int x, y;
        std::uint32_t value;
    };
    std::vector<Write> writes;
    const std::uint32_t white = WhiteOf(dst.format());
    IntRect written;
    // Only destination rows and columns inside dst can be written, so the loops stay within them.
    const std::int64_t y0 = std::max<std::int64_t>(dy, 0);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(dy) + std::max(h, 0), dst.height());
    const std::int64_t x0 = std::max<std::int64_t>(dx, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(dx) + std::max(w, 0), dst.width());
    // All reads happen before any write, so an overlapping source is read unchanged.
    for (std::int64_t y = y0; y < y1; ++y) {
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::int64_t srcX = std::int64_t(sx) + (x - dx);
            const std::int64_t srcY = std::int64_t(sy) + (y - dy);
            if (!clip.contains(int(x), int(y))) continue;
            if (srcX < 0 || srcY < 0 || srcX >= src.width() || srcY >= src.height()) continue;
            const std::uint32_t s =
                ConvertPixel(src.PixelAt(int(srcX), int(srcY)), src.format(), dst.format());
            const std::uint32_t d = dst.PixelAt(int(x), int(y));
            writes.push_back({int(x), int(y), ApplyRasterOp(op, s, d, white)});
        }
    }
    for (const Write& wr : writes) {
        dst.SetPixelAt(wr.x, wr.y, wr.value);
        if (written.empty()) {
            written = {wr.x, wr.y, wr.x + 1, wr.y + 1};
        } else {
            written.left = std::min(written.left, wr.x);
            written.top = std::min(written.top, wr.y);
            written.right = std::max(written.right, wr.x + 1);
            written.bottom = std::max(written.bottom, wr.y + 1);
        }
    }
    return written;
}

}  // namespace gfx
