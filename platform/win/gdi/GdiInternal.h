// The state behind GDI handles: the object and device-context tables, the view of a device
// context's pixels one operation gets (from PixelAccess, GdiPixelAccess.h), and how a context
// turns colours into pixels. Internal to platform/win; text output builds on the same
// device-context state.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/IntRect.h"
#include "gfx/Palette.h"
#include "gfx/Surface.h"
#include "platform/win/WinTypes.h"
#include "platform/win/gdi/GdiBitmapPixels.h"
#include "platform/win/gdi/GdiHandleTable.h"

namespace win::gdi {

enum class ObjectKind { Bitmap, Palette, Pen, Brush, Region, Font };

struct PenData {
    int style = 0;  // PS_SOLID, PS_INSIDEFRAME or PS_NULL
    int width = 1;
    COLORREF color = 0;
};

struct BrushData {
    bool hollow = false;  // NULL_BRUSH: paints nothing
    COLORREF color = 0;
};

struct GdiObject {
    ObjectKind kind = ObjectKind::Bitmap;
    bool stock = false;          // never deleted
    int selections = 0;          // device contexts it is selected into
    bool deletePending = false;  // deleted while selected: freed when the last selection ends

    BitmapPixels bitmap;                    // Bitmap
    std::unique_ptr<gfx::Palette> palette;  // Palette
    PenData pen;                            // Pen
    BrushData brush;                        // Brush
    gfx::IntRect region;                    // Region: one rectangle
    std::shared_ptr<void> font;             // Font: the text module's data
};

enum class DcKind {
    Memory,  // draws into its selected bitmap
    Window,  // a window's client area: an own window's pixels, else a capture that ignores drawing
};

struct DeviceContext {
    DcKind kind = DcKind::Memory;
    HWND hwnd = nullptr;  // Window: the window (or the desktop window)
    HBITMAP bitmap = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HPALETTE palette = nullptr;
    HFONT font = nullptr;
    bool hasClip = false;
    gfx::IntRect clip;  // device coordinates
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 2;  // OPAQUE
    // Window contexts that cannot draw read this copy of what the window shows, taken on the
    // first read. Kept apart, so that resetting a context for reuse costs nothing for it.
    bool captured = false;
    std::unique_ptr<gfx::Surface> capture;
};

// The pixels one operation may touch: `view` covers exactly the allowed part of the context
// (its bitmap or the window's visible client area, and for drawing the clip region), and its
// (0, 0) is the context's (left, top). A window shown at a device scale has `scale` view pixels
// per pixel of the context in each direction. PixelAccess hands it out once the pixels are true.
struct DrawTarget {
    gfx::Surface view;
    int left = 0, top = 0;
    bool writable = false;  // false for the desktop and for windows of other programs
    int scale = 1;
};

// A device coordinate in view coordinates of a target whose (0, 0) is at device `origin`,
// saturated so that no extreme coordinate overflows (such a coordinate lies outside any view).
inline int ToView(int v, int origin, int scale = 1) {
    const std::int64_t r = (std::int64_t(v) - origin) * scale;
    return r < INT32_MIN ? INT32_MIN : r > INT32_MAX ? INT32_MAX : int(r);
}
inline gfx::IntRect ToView(const gfx::IntRect& r, const DrawTarget& t) {
    return {ToView(r.left, t.left, t.scale), ToView(r.top, t.top, t.scale),
            ToView(r.right, t.left, t.scale), ToView(r.bottom, t.top, t.scale)};
}
// The part of the context the view covers, in the context's coordinates.
inline gfx::IntRect ContextBounds(const DrawTarget& t) {
    return {t.left, t.top, t.left + t.view.width() / t.scale, t.top + t.view.height() / t.scale};
}

// The tables behind the handles, made on first use. Inline, with the lookups below: every call
// of the interface looks up one or more handles.
inline HandleTable<GdiObject, HGDIOBJ>& ObjectTable() {
    static HandleTable<GdiObject, HGDIOBJ> table;
    return table;
}
inline HandleTable<DeviceContext, HDC>& ContextTable() {
    static HandleTable<DeviceContext, HDC> table;
    return table;
}

// What a device context holds stays reachable through it after DeleteObject, until it is
// selected out: Hold and Release count its selections, and the last Release of a deleted object
// frees it. FindHeldObject also finds such deleted but selected objects.
inline GdiObject* FindHeldObject(HGDIOBJ handle) {
    return handle ? ObjectTable().Find(handle) : nullptr;
}
void FreeDeletedObject(HGDIOBJ handle);  // Release's part once nothing holds a deleted object
inline void Hold(GdiObject& o) {
    if (!o.stock) ++o.selections;
}
inline void Hold(HGDIOBJ handle) {
    if (GdiObject* o = FindHeldObject(handle)) Hold(*o);
}
inline void Release(HGDIOBJ handle) {
    GdiObject* o = FindHeldObject(handle);
    if (!o || o->stock) return;
    if (--o->selections <= 0 && o->deletePending) FreeDeletedObject(handle);
}

// Lookups answer nullptr for unknown or deleted handles and for objects of another kind.
inline GdiObject* FindObject(HGDIOBJ handle) {
    GdiObject* o = FindHeldObject(handle);
    return o && !o->deletePending ? o : nullptr;
}
inline GdiObject* FindObject(HGDIOBJ handle, ObjectKind kind) {
    GdiObject* o = FindObject(handle);
    return o && o->kind == kind ? o : nullptr;
}
inline DeviceContext* FindDC(HDC handle) { return handle ? ContextTable().Find(handle) : nullptr; }

// Adds an object to the table (the text module's fonts); the table owns it from here on.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
// A fresh object for a region, reusing one freed earlier when there is one.
std::unique_ptr<GdiObject> NewRegionObject();
// Gives the system back the pages of the large bitmaps' own memory that hold only zero bytes
// (ZeroPages.h); their pixels stay as they are. A bitmap's first move into the display's memory
// does this (PixelAccess::Presentable), a scene's set-up drawing being done by then. Returns the
// bytes released.
std::size_t ReleaseZeroPagesOfBitmaps();

// The 1x1 monochrome bitmap every new memory context holds.
HBITMAP DefaultBitmap();

// How an operation uses a device context's pixels (PixelAccess, GdiPixelAccess.h).
enum class Access {
    Draw,         // clip region applied; a context that cannot draw gives an empty view
    Read,         // the source of a blit: the clip region does not apply
    ReadClipped,  // a read limited to the clip region (GetPixel, GetClipBox)
};

// The pixel format of what `dc` draws into: its bitmap's, or the display's.
gfx::PixelFormat FormatOf(const DeviceContext& dc);

// The pixel value that shows `color` in `format` through `dc`'s selected palette (PALETTERGB and
// PALETTEINDEX colours) or directly (plain colours).
std::uint32_t ColorToPixel(const DeviceContext& dc, COLORREF color, gfx::PixelFormat format);

// The colour a pixel value of `format` shows.
COLORREF PixelToColor(std::uint32_t pixel, gfx::PixelFormat format);

// Tells the window manager which part of a window `dc` changed; `written` is in view coordinates
// of `target`. Does nothing for memory contexts and empty rectangles.
void ReportDrawn(const DeviceContext& dc, const DrawTarget& target, const gfx::IntRect& written);

}  // namespace win::gdi
