// The one way to the pixels of bitmaps and windows: where a device context's pixels are for one
// access, and what is resolved before they are handed out.
#include "platform/win/gdi/GdiPixelAccess.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gfx/Blit.h"
#include "gfx/ColorMatch.h"
#include "gfx/Display.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/GdiHeldBackDrawing.h"
#include "platform/win/gdi/ZeroPages.h"
#include "platform/win/window/WindowBacking.h"
#include "platform/win/window/WindowDrawTarget.h"

namespace win::gdi {

namespace {

bool IsDesktop(HWND hwnd) { return hwnd == nullptr || hwnd == GetDesktopWindow(); }

// A view of `rect` (surface coordinates, inside the surface) of `surface`.
gfx::Surface SubView(gfx::Surface& surface, const gfx::IntRect& rect) {
    if (rect.empty()) return {};
    std::uint8_t* first =
        surface.Row8(rect.top) + std::size_t(rect.left) * std::size_t(surface.bytesPerPixel());
    return gfx::Surface::WrapBytes(first, rect.width(), rect.height(), surface.strideBytes(),
                                   surface.format());
}

// The window's pixels as the display holds them: Rgb32, or Indexed8 through the system palette;
// empty when they cannot be read.
void TakeCapture(DeviceContext& dc) {
    dc.captured = true;
    dc.capture = std::make_unique<gfx::Surface>();
    gfx::Surface rgb;
    if (!CaptureWindowPixels(IsDesktop(dc.hwnd) ? GetDesktopWindow() : dc.hwnd, &rgb) ||
        rgb.empty())
        return;
    gfx::Surface& capture = *dc.capture;
    if (gfx::Display::Format() == gfx::PixelFormat::Rgb32) {
        capture = std::move(rgb);
        return;
    }
    capture = gfx::Surface(rgb.width(), rgb.height(), gfx::PixelFormat::Indexed8);
    const auto& system = gfx::Display::System().entries();
    gfx::ColorMatcher matcher(system.data(), int(system.size()));
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            capture.Row8(y)[x] = std::uint8_t(matcher.Nearest(rgb.Row32(y)[x]));
}

}  // namespace

bool LocatedTarget::SharesMemoryWith(const LocatedTarget& other) const {
    return gfx::SharesMemory(m_target.view, other.m_target.view);
}

bool LocatedTarget::Is(const gfx::Surface& view) const {
    const gfx::Surface& v = m_target.view;
    return !v.empty() && !view.empty() && v.Row8(0) == view.Row8(0) && v.width() == view.width() &&
           v.height() == view.height() && v.strideBytes() == view.strideBytes() &&
           v.format() == view.format();
}

// Where a context's pixels are for one access, before any view of them is made: `bounds`
// (context coordinates) is the part the access may touch, with the context's (0, 0) at `origin`
// of `surface`, which has `scale` pixels per pixel of the context. `ignored`: drawing that goes
// nowhere (the desktop, another program's window).
struct PixelAccess::Placement {
    gfx::Surface* surface = nullptr;
    int originX = 0, originY = 0;
    gfx::IntRect bounds;
    bool writable = false;
    int scale = 1;
    bool ignored = false;
};

bool PixelAccess::Place(DeviceContext& dc, Access access, Placement* p) {
    WindowDrawTarget window;
    if (dc.kind == DcKind::Memory) {
        GdiObject* bm = FindHeldObject(dc.bitmap);
        if (!bm) return false;
        p->surface = &bm->bitmap.m_surface;
        p->bounds = gfx::BoundsOf(*p->surface);
        p->writable = true;
    } else if (!IsDesktop(dc.hwnd) && GetWindowDrawTarget(dc.hwnd, &window) && window.pixels &&
               !window.pixels->empty()) {
        p->surface = &window.pixels->m_surface;
        p->originX = window.originX;
        p->originY = window.originY;
        const int scale = p->scale = std::max(1, window.scale);
        const gfx::IntRect visible{window.visible.left, window.visible.top, window.visible.right,
                                   window.visible.bottom};
        const gfx::IntRect all{0, 0, p->surface->width() / scale, p->surface->height() / scale};
        p->bounds = visible.intersected(all.translated(-p->originX, -p->originY));
        p->writable = true;
    } else if (access == Access::Draw) {
        p->ignored = true;
        return true;
    } else {
        if (!dc.captured) TakeCapture(dc);
        p->surface = dc.capture.get();
        p->bounds = gfx::BoundsOf(*p->surface);
    }
    if (access != Access::Read && dc.hasClip) p->bounds = p->bounds.intersected(dc.clip);
    return true;
}

bool PixelAccess::Fill(DeviceContext& dc, Access access, DrawTarget* out) {
    Placement p;
    if (!Place(dc, access, &p)) return false;
    if (p.ignored) {
        // Drawing on the desktop or on another program's window is ignored.
        *out = DrawTarget{};
        return true;
    }
    const gfx::IntRect inSurface = p.bounds.translated(p.originX, p.originY);
    const int scale = p.scale;
    out->view = SubView(
        *p.surface, scale == 1 ? inSurface
                               : gfx::IntRect{inSurface.left * scale, inSurface.top * scale,
                                              inSurface.right * scale, inSurface.bottom * scale});
    out->left = p.bounds.empty() ? 0 : p.bounds.left;
    out->top = p.bounds.empty() ? 0 : p.bounds.top;
    out->writable = p.writable;
    out->scale = scale;
    return true;
}

bool PixelAccess::LocateTarget(DeviceContext& dc, Access access, LocatedTarget* out) {
    if (access != Access::Draw) LetGoOfBacking(dc, access);
    return Fill(dc, access, &out->m_target);
}

DrawTarget& PixelAccess::Resolve(const DeviceContext& dc, Access access, LocatedTarget& located) {
    ResolveHeldWork(dc, access);
    return located.m_target;
}

gfx::Surface PixelAccess::Keep(const DeviceContext& dc, Access access, LocatedTarget&& located) {
    LetGoOfBacking(dc, access);
    return std::move(located.m_target.view);
}

bool PixelAccess::ResolveTarget(DeviceContext& dc, Access access, DrawTarget* out) {
    ResolveHeldWork(dc, access);
    return Fill(dc, access, out);
}

bool PixelAccess::Bounds(DeviceContext& dc, Access access, gfx::IntRect* out) {
    Placement p;
    if (!Place(dc, access, &p)) return false;
    *out = p.bounds;
    return true;
}

void PixelAccess::ResolveHeldWork(const DeviceContext& dc, Access access) {
    ResolveHeldBackDrawing();
    LetGoOfBacking(dc, access);
}

void PixelAccess::LetGoOfBacking(const DeviceContext& dc, Access access) {
    if (dc.kind == DcKind::Window) {
        win::ResolveWindowBacking(dc.hwnd);
    } else if (access == Access::Draw) {
        BeforeBitmapChanges(dc.bitmap);
    }
}

void PixelAccess::BeforeBitmapChanges(HBITMAP hbm) {
    win::ReleaseBitmapBacking(hbm);
    // A display that shows the shared pixels in place lets go of them before they change.
    if (GdiObject* bm = BitmapOf(hbm); bm && bm->bitmap.m_shared && backend::IsOpen())
        backend::Current().TakeBackSharedPixels(*bm->bitmap.m_shared);
}

GdiObject* PixelAccess::BitmapOf(HBITMAP hbm) {
    // A bitmap deleted while selected is still reached, to be resolved before it is freed.
    GdiObject* bm = FindHeldObject(hbm);
    return bm && bm->kind == ObjectKind::Bitmap ? bm : nullptr;
}

const gfx::Surface* PixelAccess::ReadBitmap(HBITMAP hbm) {
    GdiObject* bm = BitmapOf(hbm);
    if (!bm) return nullptr;
    ResolveHeldBackDrawing();
    return &bm->bitmap.m_surface;
}

gfx::Surface* PixelAccess::ChangeBitmap(HBITMAP hbm) {
    GdiObject* bm = BitmapOf(hbm);
    if (!bm) return nullptr;
    // Held-back drawing may read or write these pixels, and windows may show them.
    ResolveHeldBackDrawing();
    BeforeBitmapChanges(hbm);
    return &bm->bitmap.m_surface;
}

std::size_t PixelAccess::ReleaseZeroPages(HBITMAP hbm) {
    GdiObject* bm = BitmapOf(hbm);
    // Shared pixels are the display's memory too: releasing them here would free nothing.
    if (!bm || bm->bitmap.shared() || !bm->bitmap.m_surface.owned()) return 0;
    ResolveHeldBackDrawing();
    gfx::Surface& s = bm->bitmap.m_surface;
    return gdi::ReleaseZeroPages(s.Row8(0), std::size_t(s.strideBytes()) * std::size_t(s.height()));
}

std::shared_ptr<backend::SharedPixels> PixelAccess::Presentable(HBITMAP hbm) {
    GdiObject* bm = BitmapOf(hbm);
    if (!bm) return nullptr;
    BitmapPixels& px = bm->bitmap;
    ResolveHeldBackDrawing();  // it may still draw into the bitmap, or hold a view of its pixels
    if (px.m_shared) return px.m_shared;
    // A display without shared pixels is asked once: the scan below reads every large bitmap,
    // far too much to repeat on each frame copied to the window.
    if (px.m_sharingRefused) return nullptr;
    if (px.format() != gfx::PixelFormat::Rgb32 || !backend::IsOpen()) return nullptr;
    const int width = px.width(), height = px.height();
    // The first whole copy of a bitmap to a window shows a composed scene: what the large
    // bitmaps hold now is their set-up drawing, and their zero pages (a black sky) need no
    // memory. Released before the shared pixels are had, to keep the peak down.
    ReleaseZeroPagesOfBitmaps();
    std::shared_ptr<backend::SharedPixels> shared =
        backend::Current().AllocateSharedPixels(width, height);
    if (!shared) {
        px.m_sharingRefused = true;
        return nullptr;
    }
    gfx::Surface moved = gfx::Surface::Wrap(shared->pixels, width, height, shared->stride * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(moved.Row32(y), px.m_surface.Row32(y), std::size_t(width) * 4);
    px.m_surface = std::move(moved);
    px.m_shared = shared;
    return shared;
}

}  // namespace win::gdi
