// The held-back mask erase: the blit's arguments are kept as they were located (views into the
// bitmaps' pixels), so resolving it later runs exactly the blit that was asked for.
#include "platform/win/gdi/GdiHeldBackErase.h"

#include "gfx/Blit.h"
#include "gfx/MaskedErasePair.h"

namespace win::gdi {

namespace {

struct HeldErase {
    bool held = false;
    HDC hdst = nullptr;
    gfx::Surface dst;   // view of the destination bitmap, clip applied
    gfx::Surface mask;  // view of the mask bitmap
    int dx = 0, dy = 0, sx = 0, sy = 0, w = 0, h = 0;
};

HeldErase& Held() {
    static HeldErase held;
    return held;
}

bool SameView(const gfx::Surface& a, const gfx::Surface& b) {
    return !a.empty() && !b.empty() && a.Row8(0) == b.Row8(0) && a.width() == b.width() &&
           a.height() == b.height() && a.strideBytes() == b.strideBytes() &&
           a.format() == b.format();
}

}  // namespace

void ResolveHeldBackErase() {
    HeldErase& e = Held();
    if (!e.held) return;
    e.held = false;
    gfx::Blit(e.dst, e.dx, e.dy, e.mask, e.sx, e.sy, e.w, e.h, gfx::RasterOp::Erase,
              gfx::BoundsOf(e.dst));
}

bool HoldOrCompleteErase(HDC hdst, const DeviceContext& dst, DrawTarget& d, int dx, int dy,
                         const DrawTarget& s, int sx, int sy, int w, int h) {
    HeldErase& e = Held();
    if (e.held && e.hdst == hdst && SameView(e.dst, d.view) && e.dx == dx && e.dy == dy &&
        e.w == w && e.h == h && s.view.format() == d.view.format()) {
        e.held = false;
        gfx::BlitMaskedErasePair(d.view, dx, dy, e.mask, e.sx, e.sy, s.view, sx, sy, w, h,
                                 gfx::BoundsOf(d.view));
        return true;  // memory contexts report nothing drawn to a window
    }
    ResolveHeldBackErase();
    const bool maskErase =
        dst.kind == DcKind::Memory && s.view.format() == gfx::PixelFormat::Mono1 &&
        d.view.format() != gfx::PixelFormat::Mono1 && !d.view.empty() && !s.view.empty();
    if (!maskErase) return false;
    e.held = true;
    e.hdst = hdst;
    e.dst = d.view;
    e.mask = s.view;
    e.dx = dx;
    e.dy = dy;
    e.sx = sx;
    e.sy = sy;
    e.w = w;
    e.h = h;
    return true;
}

}  // namespace win::gdi
