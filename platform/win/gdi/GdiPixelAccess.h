// The one way to the pixels of bitmaps and windows. Internal to platform/win.
//
// Two mechanisms leave pixels waiting: held-back drawing (GdiHeldBackDrawing.h) holds blits to
// run later, and window backing (window/WindowBacking.h) lets a window's buffer go stale where a
// bitmap or the screen holds its pixels. A bitmap's pixels (BitmapPixels) and a window's own
// (WindowPixels) are private to this class, so every read, draw, change or free of them comes
// through here, and each entry resolves what its access needs before it hands pixels out:
// - ResolveTarget, for a device context: held-back drawing run, a window made true, and a bitmap
//   drawn into let go of by the windows it backs.
// - LocateTarget, for BitBlt alone: where a context's pixels are, without resolving, since the
//   blit may be held back, complete held-back drawing or back a window instead; its pixels come
//   out only through Resolve, or Keep for held-back drawing.
// - ReadBitmap, ChangeBitmap, ReleaseZeroPages and Presentable, for a bitmap outside any context.
#pragma once

#include <cstddef>
#include <memory>

#include "gfx/IntRect.h"
#include "gfx/Surface.h"
#include "platform/backend/Backend.h"
#include "platform/win/WinTypes.h"
#include "platform/win/gdi/GdiInternal.h"

namespace win::gdi {

// A context's pixels located but not resolved: their place is public, the pixels are not.
class LocatedTarget {
public:
    int left() const { return m_target.left; }  // the context's coordinates of the view's (0, 0)
    int top() const { return m_target.top; }
    bool writable() const { return m_target.writable; }
    int scale() const { return m_target.scale; }
    int width() const { return m_target.view.width(); }
    int height() const { return m_target.view.height(); }
    gfx::PixelFormat format() const { return m_target.view.format(); }
    bool empty() const { return m_target.view.empty(); }
    // Whether both views reach the same bytes anywhere.
    bool SharesMemoryWith(const LocatedTarget& other) const;
    // Whether this is exactly `view`: the same first pixel, size, stride and format.
    bool Is(const gfx::Surface& view) const;

private:
    friend class PixelAccess;
    DrawTarget m_target;
};

class PixelAccess {
public:
    // Where `dc`'s pixels are for one operation, made true for `access` first. False for a
    // memory context without a bitmap.
    static bool ResolveTarget(DeviceContext& dc, Access access, DrawTarget* out);

    // The same without resolving, for BitBlt, which decides itself whether to hold a blit back.
    // Only a window read (Read, ReadClipped) is made true at once: whatever the blit then does
    // reads it.
    static bool LocateTarget(DeviceContext& dc, Access access, LocatedTarget* out);
    // The pixels of a located target, made true for `access` as ResolveTarget does. The target
    // is `located`'s, and lives as long as it.
    static DrawTarget& Resolve(const DeviceContext& dc, Access access, LocatedTarget& located);
    // For held-back drawing, which keeps the view to run the blit later, itself being what holds
    // pixels back: a bitmap drawn into is let go of by the windows it backs; nothing held back is
    // resolved.
    static gfx::Surface Keep(const DeviceContext& dc, Access access, LocatedTarget&& located);

    // The part of `dc` an access may touch, in its coordinates, without its pixels. False as for
    // ResolveTarget.
    static bool Bounds(DeviceContext& dc, Access access, gfx::IntRect* out);

    // A bitmap's pixels outside any device context, held-back drawing resolved first; null for
    // a handle that is no bitmap. ChangeBitmap also has the windows it backs let go of it, as its
    // pixels are about to change or go (SetDIBits, DeleteObject, the free of a deleted bitmap).
    static const gfx::Surface* ReadBitmap(HBITMAP hbm);
    static gfx::Surface* ChangeBitmap(HBITMAP hbm);

    // Gives the system back the whole pages of the bitmap's own memory that hold only zeros
    // (ZeroPages.h), held-back drawing resolved first so that the scan reads the pixels as drawn.
    // Never the display's memory or memory the bitmap wraps. Returns the bytes released.
    static std::size_t ReleaseZeroPages(HBITMAP hbm);

    // The pixels of a true-colour bitmap in the display's memory, to back a window with: moved
    // there on the first call (WindowBacking.h), held-back drawing resolved first, since it may
    // still draw into the bitmap. Null when they cannot be.
    static std::shared_ptr<backend::SharedPixels> Presentable(HBITMAP hbm);

private:
    struct Placement;
    static bool Place(DeviceContext& dc, Access access, Placement* p);
    static bool Fill(DeviceContext& dc, Access access, DrawTarget* out);
    static void ResolveHeldWork(const DeviceContext& dc, Access access);
    static void LetGoOfBacking(const DeviceContext& dc, Access access);
    // Before a bitmap's pixels change: the windows it backs let go of it, and so does a display
    // that shows its shared pixels in place.
    static void BeforeBitmapChanges(HBITMAP hbm);
    static GdiObject* BitmapOf(HBITMAP hbm);
};

}  // namespace win::gdi
