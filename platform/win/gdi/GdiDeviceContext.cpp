// Device contexts: memory contexts over bitmaps and window contexts over a window's pixels (or a
// capture of what it shows), their selected objects, clip region and capabilities.
#include <algorithm>
#include <utility>
#include <vector>

#include "gfx/Display.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/GdiPixelAccess.h"
#include "platform/win/text/FontObject.h"
#include "platform/win/window/WindowDrawTarget.h"

namespace win::gdi {

namespace {

// Contexts freed earlier, kept for reuse: drawing a transparent picture makes and frees a memory
// context per blit, many times a frame. Never destroyed, so that contexts deleted at exit can
// still be handed back.
std::vector<std::unique_ptr<DeviceContext>>& SpareContexts() {
    static auto* spare = new std::vector<std::unique_ptr<DeviceContext>>;
    return *spare;
}
constexpr std::size_t kMaxSpareContexts = 8;

// What a new context holds: stock objects, made once and never deleted.
struct Defaults {
    HBITMAP bitmap = DefaultBitmap();
    HPEN pen = GetStockObject(BLACK_PEN);
    HBRUSH brush = GetStockObject(WHITE_BRUSH);
    HPALETTE palette = GetStockObject(DEFAULT_PALETTE);
};

const Defaults& DefaultObjects() {
    static const Defaults defaults;
    return defaults;
}

HDC NewContext(DcKind kind, HWND hwnd) {
    std::unique_ptr<DeviceContext> dc;
    if (SpareContexts().empty()) {
        dc = std::make_unique<DeviceContext>();
    } else {
        dc = std::move(SpareContexts().back());
        SpareContexts().pop_back();
    }
    const Defaults& defaults = DefaultObjects();
    dc->kind = kind;
    dc->hwnd = hwnd;
    dc->bitmap = kind == DcKind::Memory ? defaults.bitmap : nullptr;
    dc->pen = defaults.pen;
    dc->brush = defaults.brush;
    dc->palette = defaults.palette;
    // The defaults are stock objects, which selections do not count.
    return ContextTable().Add(std::move(dc));
}

void FreeContext(HDC hdc, DeviceContext& dc) {
    // Most contexts end with their defaults selected again, which need no release.
    const Defaults& defaults = DefaultObjects();
    if (dc.bitmap != defaults.bitmap) Release(dc.bitmap);
    if (dc.pen != defaults.pen) Release(dc.pen);
    if (dc.brush != defaults.brush) Release(dc.brush);
    if (dc.palette != defaults.palette) Release(dc.palette);
    if (dc.font) Release(dc.font);
    std::unique_ptr<DeviceContext> freed = ContextTable().Take(hdc);
    if (freed && SpareContexts().size() < kMaxSpareContexts) {
        // Back to a new context's state; a window capture goes with it.
        *freed = DeviceContext{};
        SpareContexts().push_back(std::move(freed));
    }
}

}  // namespace

gfx::PixelFormat FormatOf(const DeviceContext& dc) {
    if (dc.kind == DcKind::Memory) {
        if (const GdiObject* bm = FindHeldObject(dc.bitmap)) return bm->bitmap.format();
    }
    return gfx::Display::Format();
}

void ReportDrawn(const DeviceContext& dc, const DrawTarget& target, const gfx::IntRect& written) {
    if (dc.kind != DcKind::Window || !target.writable || written.empty()) return;
    // Scaled view pixels cover whole pixels of the window outward.
    const int s = target.scale;
    const int left = written.left / s, top = written.top / s;
    const int right = (written.right + s - 1) / s, bottom = (written.bottom + s - 1) / s;
    MarkWindowDirty(dc.hwnd, RECT{left + target.left, top + target.top, right + target.left,
                                  bottom + target.top});
}

}  // namespace win::gdi

using namespace win::gdi;

HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !FindDC(hdc)) return nullptr;
    return NewContext(DcKind::Memory, nullptr);
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || dc->kind != DcKind::Memory) return FALSE;
    FreeContext(hdc, *dc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    return NewContext(DcKind::Window, hwnd ? hwnd : GetDesktopWindow());
}

int ReleaseDC(HWND, HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || dc->kind != DcKind::Window) return 0;
    FreeContext(hdc, *dc);
    return 1;
}

namespace {

// Replaces the handle in `slot` by `object` (whose object is `o`), keeping the selection counts
// right; returns the handle it replaced.
HGDIOBJ Swap(HGDIOBJ& slot, HGDIOBJ object, GdiObject& o) {
    const HGDIOBJ previous = slot;
    if (previous == object) return previous;
    Hold(o);
    slot = object;
    Release(previous);
    return previous;
}

}  // namespace

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext* dc = FindDC(hdc);
    GdiObject* o = FindObject(object);
    if (!dc || !o) return nullptr;
    switch (o->kind) {
        case ObjectKind::Bitmap:
            // A bitmap belongs to one memory context at a time.
            if (dc->kind != DcKind::Memory) return nullptr;
            if (object != dc->bitmap && !o->stock && o->selections > 0) return nullptr;
            return Swap(dc->bitmap, object, *o);
        case ObjectKind::Pen:
            return Swap(dc->pen, object, *o);
        case ObjectKind::Brush:
            return Swap(dc->brush, object, *o);
        case ObjectKind::Font:
            // A context starts with the default font, made on first need so that contexts
            // which never draw text never load a font.
            if (!dc->font) {
                dc->font = win::text::DefaultFont();
                Hold(dc->font);
            }
            return Swap(dc->font, object, *o);
        case ObjectKind::Region:
            return reinterpret_cast<HGDIOBJ>(
                static_cast<std::uintptr_t>(SelectClipRgn(hdc, object)));
        case ObjectKind::Palette:
            return nullptr;  // SelectPalette selects palettes
    }
    return nullptr;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    std::unique_ptr<GdiObject> o = NewRegionObject();
    o->kind = ObjectKind::Region;
    o->region = {std::min(left, right), std::min(top, bottom), std::max(left, right),
                 std::max(top, bottom)};
    return AddObject(std::move(o));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return ERROR_REGION;
    if (!hrgn) {
        dc->hasClip = false;
        return SIMPLEREGION;
    }
    const GdiObject* region = FindObject(hrgn, ObjectKind::Region);
    if (!region) return ERROR_REGION;
    dc->hasClip = true;
    dc->clip = region->region;
    return dc->clip.empty() ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC hdc, RECT* rect) {
    DeviceContext* dc = FindDC(hdc);
    gfx::IntRect box;
    // The clip box reads no pixels: nothing held back needs resolving for it.
    if (!dc || !rect || !PixelAccess::Bounds(*dc, Access::ReadClipped, &box)) return ERROR_REGION;
    if (box.empty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    *rect = RECT{box.left, box.top, box.right, box.bottom};
    return SIMPLEREGION;
}

int GetDeviceCaps(HDC hdc, int index) {
    if (!FindDC(hdc)) return 0;
    const bool paletted = gfx::Display::IsPaletted();
    switch (index) {
        case BITSPIXEL:
            return gfx::Display::Depth();
        case PLANES:
            return 1;
        case RASTERCAPS:
            return RC_BITBLT | RC_DI_BITMAP | (paletted ? RC_PALETTE : 0);
        case SIZEPALETTE:
            return paletted ? 256 : 0;
        case NUMRESERVED:
            return paletted ? 20 : 0;
        case NUMCOLORS:
            return paletted ? 20 : -1;
        default:
            return 0;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->textColor, color);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->bkColor, color);
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->bkMode, mode);
}

int GetBkMode(HDC hdc) {
    const DeviceContext* dc = FindDC(hdc);
    return dc ? dc->bkMode : 0;
}
