// Blit dispatch: clip once, protect an overlapping source with a copy, then run a fast path or
// fall back to the reference.
#include "gfx/Blit.h"

#include <algorithm>
#include <cstring>

#include "gfx/BlitFastPaths.h"

namespace gfx {

namespace {

// A rectangle in 64 bits, so that no extreme coordinate of a caller can overflow while clipping.
struct WideRect {
    std::int64_t left, top, right, bottom;

    WideRect& Intersect(const WideRect& o) {
        left = std::max(left, o.left);
        top = std::max(top, o.top);
        right = std::min(right, o.right);
        bottom = std::min(bottom, o.bottom);
        return *this;
    }
    WideRect& Intersect(const IntRect& o) {
        return Intersect(WideRect{o.left, o.top, o.right, o.bottom});
    }
    IntRect Narrow() const {
        if (right <= left || bottom <= top) return {};
        return {int(left), int(top), int(right), int(bottom)};
    }
};

IntRect ClipFill(const IntRect& rect, const IntRect& clip, const Surface& dst) {
    return WideRect{rect.left, rect.top, rect.right, rect.bottom}
        .Intersect(clip)
        .Intersect(BoundsOf(dst))
        .Narrow();
}

// A copy of `rect` of `src`, so that a blit can read it while writing memory it shares.
Surface CopyOf(const Surface& src, const IntRect& rect) {
    Surface copy(rect.width(), rect.height(), src.format());
    const std::size_t bytes = std::size_t(rect.width()) * std::size_t(src.bytesPerPixel());
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(
            copy.Row8(y),
            src.Row8(rect.top + y) + std::size_t(rect.left) * std::size_t(src.bytesPerPixel()),
            bytes);
    return copy;
}

}  // namespace

IntRect Blit(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h,
             RasterOp op, const IntRect& clip) {
    if (w <= 0 || h <= 0 || dst.empty() || src.empty()) return {};
    // The source surface's bounds, seen in destination coordinates.
    const std::int64_t shiftX = std::int64_t(dx) - sx;
    const std::int64_t shiftY = std::int64_t(dy) - sy;
    const IntRect r =
        WideRect{dx, dy, std::int64_t(dx) + w, std::int64_t(dy) + h}
            .Intersect(clip)
            .Intersect(BoundsOf(dst))
            .Intersect(WideRect{shiftX, shiftY, shiftX + src.width(), shiftY + src.height()})
            .Narrow();
    if (r.empty()) return {};
    int ox = int(-shiftX);
    int oy = int(-shiftY);

    const Surface* source = &src;
    Surface copy;
    if (SharesMemory(dst, src)) {
        copy = CopyOf(src, r.translated(ox, oy));
        source = &copy;
        ox = -r.left;
        oy = -r.top;
    }
    if (!SelectedBlitFastPath(dst, r, *source, ox, oy, op))
        BlitReference(dst, r.left, r.top, *source, r.left + ox, r.top + oy, r.width(), r.height(),
                      op, r);
    return r;
}

IntRect FillRect(Surface& dst, const IntRect& rect, std::uint32_t value, const IntRect& clip) {
    const IntRect r = ClipFill(rect, clip, dst);
    if (r.empty()) return {};
    for (int y = r.top; y < r.bottom; ++y) {
        if (dst.format() == PixelFormat::Rgb32)
            std::fill_n(dst.Row32(y) + r.left, r.width(), value);
        else
            std::memset(dst.Row8(y) + r.left, int(std::uint8_t(value)), std::size_t(r.width()));
    }
    return r;
}

IntRect InvertRect(Surface& dst, const IntRect& rect, const IntRect& clip) {
    const IntRect r = ClipFill(rect, clip, dst);
    if (r.empty()) return {};
    const std::uint32_t white = WhiteOf(dst.format());
    for (int y = r.top; y < r.bottom; ++y) {
        if (dst.format() == PixelFormat::Rgb32) {
            std::uint32_t* row = dst.Row32(y) + r.left;
            for (int x = 0; x < r.width(); ++x) row[x] ^= white;
        } else {
            std::uint8_t* row = dst.Row8(y) + r.left;
            for (int x = 0; x < r.width(); ++x) row[x] = std::uint8_t(row[x] ^ white);
        }
    }
    return r;
}

}  // namespace gfx
