// The raster operations between device contexts: blits, pattern fills and single pixels.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "gfx/Blit.h"
#include "platform/win/WinGdi.h"
#include "platform/win/gdi/GdiHeldBackDrawing.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/GdiPixelAccess.h"
#include "platform/win/gdi/GdiScaledBlit.h"
#include "platform/win/window/WindowBacking.h"

using namespace win::gdi;

namespace {

bool SourceOp(DWORD rop, gfx::RasterOp* op) {
    switch (rop) {
        case SRCCOPY:
            *op = gfx::RasterOp::Copy;
            return true;
        case SRCAND:
            *op = gfx::RasterOp::And;
            return true;
        case SRCERASE:
            *op = gfx::RasterOp::Erase;
            return true;
        case SRCPAINT:
            *op = gfx::RasterOp::Paint;
            return true;
        case SRCINVERT:
            *op = gfx::RasterOp::Invert;
            return true;
        default:
            return false;
    }
}

// A copy of a bitmap in the display's memory to a window at the same coordinates: the window's
// pixels there become the bitmap's (WindowBacking.h) instead of a copy of them.
bool BackWindow(const DeviceContext& dst, const LocatedTarget& d, int x, int y, int cx, int cy,
                const DeviceContext& src, int xSrc, int ySrc) {
    if (dst.kind != DcKind::Window || src.kind != DcKind::Memory || x != xSrc || y != ySrc ||
        d.scale() != 1)
        return false;
    const GdiObject* bm = FindHeldObject(src.bitmap);
    if (!bm || bm->bitmap.format() != gfx::PixelFormat::Rgb32 ||
        !win::CanBackWindow(dst.hwnd, bm->bitmap.width(), bm->bitmap.height()))
        return false;
    // The pixels the blit would write: inside the window's drawable view and the bitmap.
    const std::int64_t l = std::max<std::int64_t>({x, d.left(), 0});
    const std::int64_t t = std::max<std::int64_t>({y, d.top(), 0});
    const std::int64_t r = std::min<std::int64_t>(
        {std::int64_t(x) + cx, std::int64_t(d.left()) + d.width(), bm->bitmap.width()});
    const std::int64_t b = std::min<std::int64_t>(
        {std::int64_t(y) + cy, std::int64_t(d.top()) + d.height(), bm->bitmap.height()});
    if (r <= l || b <= t) return true;  // nothing to write
    const std::shared_ptr<backend::SharedPixels> shared = PixelAccess::Presentable(src.bitmap);
    return shared && win::BackWindowByBitmap(dst.hwnd, src.bitmap, shared,
                                             RECT{LONG(l), LONG(t), LONG(r), LONG(b)});
}

bool IsPatternOp(DWORD rop) {
    return rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY;
}

// The rectangle of width cx and height cy at (x, y), in 64 bits so that x + cx cannot overflow.
gfx::IntRect DeviceRect(int x, int y, int cx, int cy) {
    auto sat = [](std::int64_t v) {
        return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {x, y, sat(std::int64_t(x) + cx), sat(std::int64_t(y) + cy)};
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !IsPatternOp(rop) || cx < 0 || cy < 0) return FALSE;
    DrawTarget t;
    if (!PixelAccess::ResolveTarget(*dc, Access::Draw, &t)) return FALSE;
    if (!t.writable) return TRUE;
    const gfx::IntRect rect = ToView(DeviceRect(x, y, cx, cy), t);
    const gfx::IntRect all = gfx::BoundsOf(t.view);
    gfx::IntRect written;
    switch (rop) {
        case BLACKNESS:
            written = gfx::FillRect(t.view, rect, 0, all);
            break;
        case WHITENESS:
            written = gfx::FillRect(t.view, rect, gfx::WhiteOf(t.view.format()), all);
            break;
        case DSTINVERT:
            written = gfx::InvertRect(t.view, rect, all);
            break;
        default: {
            const GdiObject* brush = FindHeldObject(dc->brush);
            if (!brush || brush->brush.hollow) return TRUE;
            const std::uint32_t value = ColorToPixel(*dc, brush->brush.color, t.view.format());
            written = gfx::FillRect(t.view, rect, value, all);
            break;
        }
    }
    ReportDrawn(*dc, t, written);
    return TRUE;
}

BOOL BitBlt(HDC hdst, int x, int y, int cx, int cy, HDC hsrc, int xSrc, int ySrc, DWORD rop) {
    if (IsPatternOp(rop)) return PatBlt(hdst, x, y, cx, cy, rop);
    gfx::RasterOp op;
    DeviceContext* dst = FindDC(hdst);
    DeviceContext* src = FindDC(hsrc);
    if (!dst || !src || !SourceOp(rop, &op) || cx < 0 || cy < 0) return FALSE;
    // Located without resolving: this blit may be held back, complete held-back drawing or
    // back a window. Returning early touches no pixels, so nothing needs resolving then.
    LocatedTarget d;
    if (!PixelAccess::LocateTarget(*dst, Access::Draw, &d)) return FALSE;
    if (!d.writable()) return TRUE;
    // Backing a window reads no pixels of the source here; the source is located after it, as
    // its bitmap may move into the display's memory.
    if (op == gfx::RasterOp::Copy && BackWindow(*dst, d, x, y, cx, cy, *src, xSrc, ySrc))
        return TRUE;
    // A window read is made true here, whether the blit is then held back, completes held-back
    // drawing or runs now; that resolves no held-back drawing.
    LocatedTarget s;
    if (!PixelAccess::LocateTarget(*src, Access::Read, &s)) return FALSE;
    if (d.scale() != 1 || s.scale() != 1) {
        // A dialog at a device scale: nothing there is held back or backed by a bitmap, so the
        // held work is resolved and the blit is drawn at once.
        const DrawTarget& sv = PixelAccess::Resolve(*src, Access::Read, s);
        DrawTarget& dv = PixelAccess::Resolve(*dst, Access::Draw, d);
        if (dv.scale != sv.scale) {
            // A picture onto a scaled dialog, or a scaled dialog's pixels read back.
            ReportDrawn(*dst, dv, win::gdi::ScaledBlit(dv, x, y, sv, xSrc, ySrc, cx, cy, op));
            return TRUE;
        }
        const int k = dv.scale;
        const gfx::IntRect scaled =
            gfx::Blit(dv.view, ToView(x, dv.left, k), ToView(y, dv.top, k), sv.view,
                      ToView(xSrc, sv.left, k), ToView(ySrc, sv.top, k), ScaledLength(cx, k),
                      ScaledLength(cy, k), op, gfx::BoundsOf(dv.view));
        ReportDrawn(*dst, dv, scaled);
        return TRUE;
    }
    const int dx = ToView(x, d.left()), dy = ToView(y, d.top());
    const int sx = ToView(xSrc, s.left()), sy = ToView(ySrc, s.top());
    if (op == gfx::RasterOp::Erase &&
        HoldOrCompleteErase(hdst, *dst, d, dx, dy, *src, s, sx, sy, cx, cy))
        return TRUE;
    if (op == gfx::RasterOp::Copy && HoldCopy(*dst, d, dx, dy, *src, s, sx, sy, cx, cy))
        return TRUE;
    const DrawTarget& sv = PixelAccess::Resolve(*src, Access::Read, s);
    DrawTarget& dv = PixelAccess::Resolve(*dst, Access::Draw, d);
    const gfx::IntRect written =
        gfx::Blit(dv.view, dx, dy, sv.view, sx, sy, cx, cy, op, gfx::BoundsOf(dv.view));
    ReportDrawn(*dst, dv, written);
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = FindDC(hdc);
    DrawTarget t;
    if (!dc || !PixelAccess::ResolveTarget(*dc, Access::ReadClipped, &t)) return CLR_INVALID;
    const int vx = ToView(x, t.left, t.scale), vy = ToView(y, t.top, t.scale);
    if (!gfx::BoundsOf(t.view).contains(vx, vy)) return CLR_INVALID;
    return PixelToColor(t.view.PixelAt(vx, vy), t.view.format());
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = FindDC(hdc);
    DrawTarget t;
    if (!dc || !PixelAccess::ResolveTarget(*dc, Access::Draw, &t) || !t.writable)
        return CLR_INVALID;
    const int vx = ToView(x, t.left, t.scale), vy = ToView(y, t.top, t.scale);
    if (!gfx::BoundsOf(t.view).contains(vx, vy)) return CLR_INVALID;
    const std::uint32_t value = ColorToPixel(*dc, color, t.view.format());
    if (t.scale > 1) {
        // One pixel of the window is a square of device pixels.
        const gfx::IntRect block{vx, vy, vx + t.scale, vy + t.scale};
        ReportDrawn(*dc, t, gfx::FillRect(t.view, block, value, gfx::BoundsOf(t.view)));
        return PixelToColor(value, t.view.format());
    }
    t.view.SetPixelAt(vx, vy, value);
    ReportDrawn(*dc, t, {vx, vy, vx + 1, vy + 1});
    return PixelToColor(value, t.view.format());
}
