// The held-back copy and mask erase: their arguments are kept as they were located (views into
// the bitmaps' pixels), so resolving them later runs exactly the blits that were asked for.
#include "platform/win/gdi/GdiHeldBackDrawing.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "gfx/Blit.h"
#include "gfx/MaskedErasePair.h"
#include "gfx/RectCover.h"

namespace win::gdi {

namespace {

struct HeldCopy {
    bool held = false;
    gfx::Surface dst;    // view of the destination bitmap, clip applied
    gfx::Surface src;    // view of the source bitmap
    gfx::IntRect rect;   // what the copy writes, in dst's coordinates
    int ox = 0, oy = 0;  // the source pixel of dst's (x, y) is src's (x + ox, y + oy)
    gfx::IntRect drawn[gfx::kMaxCovers];  // passes already drawn over the copy, in dst's terms
    int drawnCount = 0;
};

struct HeldErase {
    bool held = false;
    HDC hdst = nullptr;
    gfx::Surface dst;   // view of the destination bitmap, clip applied
    gfx::Surface mask;  // view of the mask bitmap
    int dx = 0, dy = 0, sx = 0, sy = 0, w = 0, h = 0;
};

HeldCopy& Copy() {
    static HeldCopy held;
    return held;
}

HeldErase& Erase() {
    static HeldErase held;
    return held;
}

// Where `view`'s (0, 0) lies in `base`'s coordinates, when both are views of rows of one stride
// and format and the address of every pixel of one is that of the same coordinates in the other.
// Pixels that matter must then still lie inside `base` to be its pixels.
std::optional<std::pair<int, int>> OffsetIn(const gfx::Surface& base, const gfx::Surface& view) {
    if (base.empty() || view.empty() || base.strideBytes() != view.strideBytes() ||
        base.format() != view.format() || base.strideBytes() <= 0)
        return std::nullopt;
    const std::int64_t stride = base.strideBytes();
    const std::int64_t diff = std::int64_t(reinterpret_cast<std::uintptr_t>(view.Row8(0))) -
                              std::int64_t(reinterpret_cast<std::uintptr_t>(base.Row8(0)));
    std::int64_t rows = diff / stride, rest = diff % stride;
    if (rest < 0) {
        rest += stride;
        rows -= 1;
    }
    if (rest % base.bytesPerPixel() != 0) return std::nullopt;
    const std::int64_t columns = rest / base.bytesPerPixel();
    constexpr std::int64_t kFar = std::int64_t(1) << 24;  // beyond any bitmap: not the same
    if (rows < -kFar || rows > kFar) return std::nullopt;
    return std::pair<int, int>{int(columns), int(rows)};
}

// Copies the parts of `area` (the copy's coordinates) that nothing was drawn over yet.
void CopyUndrawn(HeldCopy& c, const gfx::IntRect& area) {
    gfx::ForEachCoverPart(area, c.drawn, c.drawnCount, [&c](const gfx::IntRect& part, bool drawn) {
        if (drawn) return;
        gfx::Blit(c.dst, part.left, part.top, c.src, part.left + c.ox, part.top + c.oy,
                  part.width(), part.height(), gfx::RasterOp::Copy, part);
    });
}

void ResolveCopy() {
    HeldCopy& c = Copy();
    if (!c.held) return;
    c.held = false;
    CopyUndrawn(c, c.rect);
    c.drawnCount = 0;
    c.dst = {};
    c.src = {};
}

void ResolveErase() {
    HeldErase& e = Erase();
    if (!e.held) return;
    e.held = false;
    gfx::Blit(e.dst, e.dx, e.dy, e.mask, e.sx, e.sy, e.w, e.h, gfx::RasterOp::Erase,
              gfx::BoundsOf(e.dst));
    e.dst = {};
    e.mask = {};
}

// The held mask erase completed by the picture erase from `image` at (ix, iy): one pass, over
// the held copy where it lies inside the copy's rectangle.
void CompletePair(HeldErase& e, const gfx::Surface& image, int ix, int iy) {
    gfx::Surface& dst = e.dst;
    const gfx::IntRect clip = gfx::BoundsOf(dst);
    HeldCopy& c = Copy();
    const std::optional<gfx::IntRect> pass = gfx::MaskedErasePairOnePassRect(
        dst, e.dx, e.dy, e.mask, e.sx, e.sy, image, ix, iy, e.w, e.h, clip);
    std::optional<std::pair<int, int>> at;
    if (c.held && pass && !pass->empty()) at = OffsetIn(c.dst, dst);
    const gfx::IntRect inCopy = at ? pass->translated(at->first, at->second) : gfx::IntRect{};
    // The pass reads the copy's source, the mask and the picture, and none may be waiting for
    // the copy or be written by the pass.
    const bool over = at && inCopy.intersected(c.rect) == inCopy &&
                      c.drawnCount < gfx::kMaxCovers && !gfx::SharesMemory(dst, c.src) &&
                      !gfx::SharesMemory(image, c.dst) && !gfx::SharesMemory(e.mask, c.dst);
    if (!over) {
        ResolveCopy();
        gfx::BlitMaskedErasePair(dst, e.dx, e.dy, e.mask, e.sx, e.sy, image, ix, iy, e.w, e.h,
                                 clip);
        return;
    }
    const int vx = at->first, vy = at->second;
    bool meetsDrawn = false;
    for (int i = 0; i < c.drawnCount && !meetsDrawn; ++i)
        meetsDrawn = !c.drawn[i].intersected(inCopy).empty();
    if (meetsDrawn) {
        // Pixels already drawn over the copy are final and the pass must read them there: the
        // copy is made now where nothing was drawn, and the pass reads the destination. Cutting
        // the pass itself around earlier draws would split it into slivers too narrow to be
        // fast where many craft overlap.
        CopyUndrawn(c, inCopy);
        gfx::BlitMaskedErasePair(dst, e.dx, e.dy, e.mask, e.sx, e.sy, image, ix, iy, e.w, e.h,
                                 clip);
    } else {
        gfx::BlitMaskedErasePairOver(dst, e.dx, e.dy, e.mask, e.sx, e.sy, image, ix, iy, *pass,
                                     c.src, c.ox + vx, c.oy + vy);
    }
    c.drawn[c.drawnCount++] = inCopy;
}

}  // namespace

void ResolveHeldBackDrawing() {
    ResolveCopy();
    ResolveErase();
}

bool HoldOrCompleteErase(HDC hdst, const DeviceContext& dst, LocatedTarget& d, int dx, int dy,
                         const DeviceContext& src, LocatedTarget& s, int sx, int sy, int w, int h) {
    HeldErase& e = Erase();
    if (e.held && e.hdst == hdst && d.Is(e.dst) && e.dx == dx && e.dy == dy && e.w == w &&
        e.h == h && s.format() == d.format()) {
        e.held = false;
        CompletePair(e, PixelAccess::Keep(src, Access::Read, std::move(s)), sx, sy);
        e.dst = {};
        e.mask = {};
        return true;  // memory contexts report nothing drawn to a window
    }
    const bool maskErase = dst.kind == DcKind::Memory && s.format() == gfx::PixelFormat::Mono1 &&
                           d.format() != gfx::PixelFormat::Mono1 && !d.empty() && !s.empty();
    // An erase held before this one came after the copy: both go, in order. A held copy alone
    // may stay under the new mask erase.
    if (!maskErase || e.held) ResolveHeldBackDrawing();
    if (!maskErase) return false;
    e.held = true;
    e.hdst = hdst;
    e.dst = PixelAccess::Keep(dst, Access::Draw, std::move(d));  // BitBlt is done with it
    e.mask = PixelAccess::Keep(src, Access::Read, std::move(s));
    e.dx = dx;
    e.dy = dy;
    e.sx = sx;
    e.sy = sy;
    e.w = w;
    e.h = h;
    return true;
}

bool HoldCopy(const DeviceContext& dst, LocatedTarget& d, int dx, int dy, const DeviceContext& src,
              LocatedTarget& s, int sx, int sy, int w, int h) {
    const gfx::PixelFormat f = d.format();
    if (dst.kind != DcKind::Memory || src.kind != DcKind::Memory || d.empty() || s.empty() ||
        s.format() != f || f == gfx::PixelFormat::Mono1 || d.SharesMemoryWith(s))
        return false;
    ResolveHeldBackDrawing();  // at most one copy is held
    // What the copy writes: the destination rectangle inside both views.
    const std::int64_t shiftX = std::int64_t(dx) - sx, shiftY = std::int64_t(dy) - sy;
    const std::int64_t l = std::max<std::int64_t>({dx, 0, shiftX});
    const std::int64_t t = std::max<std::int64_t>({dy, 0, shiftY});
    const std::int64_t r =
        std::min<std::int64_t>({std::int64_t(dx) + w, d.width(), shiftX + s.width()});
    const std::int64_t b =
        std::min<std::int64_t>({std::int64_t(dy) + h, d.height(), shiftY + s.height()});
    if (r <= l || b <= t) return true;  // nothing to write
    HeldCopy& c = Copy();
    c.held = true;
    c.dst = PixelAccess::Keep(dst, Access::Draw, std::move(d));  // BitBlt is done with it
    c.src = PixelAccess::Keep(src, Access::Read, std::move(s));
    c.rect = {int(l), int(t), int(r), int(b)};
    c.ox = int(-shiftX);
    c.oy = int(-shiftY);
    c.drawnCount = 0;
    return true;
}

}  // namespace win::gdi
