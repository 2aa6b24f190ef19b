// A window whose pixels are, in places, a bitmap's pixels: copying a bitmap in presentable
// memory to a window at the same coordinates marks those window pixels as backed by the bitmap
// instead of copying them, and presenting sends them to the display straight from the bitmap.
// Internal to platform/win.
//
// The rule, in one place (WindowBacking.cpp): a backed window's buffer is stale where it is
// backed, and, once `heldByScreen` is set, everywhere else too, the screen then holding its
// pixels. Before anything touches the window's own pixels (a device context of the window, a
// change of its size) they are made true again: read back from the screen, then the backed parts
// copied from the bitmap. Before the bitmap's pixels change, a backed window whose drawing is all
// presented hands its backed parts over to the screen (no copy); one with drawing still waiting
// is made true first. An exposed part held only by the screen is painted again (WM_PAINT), as a
// window without kept pixels is on the platform.
#pragma once

#include <memory>

#include "platform/backend/Backend.h"
#include "platform/win/WinTypes.h"
#include "platform/win/window/DirtyRegion.h"

namespace win {

struct Window;

struct WindowBacking {
    HBITMAP bitmap = nullptr;   // whose pixels back `backed`
    DirtyRegion backed;         // window pixels that are the bitmap's now
    bool heldByScreen = false;  // the other pixels are what the screen shows, not the buffer
    bool active() const { return heldByScreen || !backed.empty(); }

private:
    // That bitmap's memory: presenting sends the backed parts from it, and making the window
    // true copies them from it. Nothing else reads it here, the bitmap's own pixels being
    // reached through gdi::PixelAccess.
    friend bool BackWindowByBitmap(HWND hwnd, HBITMAP hbm,
                                   const std::shared_ptr<backend::SharedPixels>& pixels,
                                   const RECT& rect);
    friend void ResolveWindowBacking(Window* native);
    friend void DropWindowBacking(Window* native);
    friend void PresentPending();
    std::shared_ptr<backend::SharedPixels> m_pixels;
};

// Whether a bitmap of this size can back pixels of `hwnd`: a native window itself (its client
// coordinates are its buffer's), true colour, of the bitmap's size.
bool CanBackWindow(HWND hwnd, int width, int height);

// BitBlt's part: the SRCCOPY of `rect` (client coordinates of `hwnd`, already clipped to the
// window's visible area and to the bitmap) from the bitmap `hbm` at the same coordinates. True
// when it was recorded as backing instead of copied, and marked for presenting.
bool BackWindowByBitmap(HWND hwnd, HBITMAP hbm,
                        const std::shared_ptr<backend::SharedPixels>& pixels, const RECT& rect);

// Makes the buffer of the native window that holds `hwnd`'s pixels true again.
void ResolveWindowBacking(HWND hwnd);
void ResolveWindowBacking(Window* native);

// The bitmap's pixels are about to change or go: windows it backs let go of it.
void ReleaseBitmapBacking(HBITMAP hbm);

// Forgets a native window's backing without resolving it (its buffer was just remade).
void DropWindowBacking(Window* native);

}  // namespace win
