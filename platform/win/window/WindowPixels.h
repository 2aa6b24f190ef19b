// A native window's own pixels at display depth: they wrap the backend's buffer (32-bit), or are
// owned (8-bit display). Internal to platform/win.
//
// Where the window is backed by a bitmap (WindowBacking.h) these pixels are stale, so they are
// opened only by the few that know it: gdi::PixelAccess, which makes them true before a device
// context touches them, the backing's own resolve, which makes them true, presenting, which sends
// the backed parts from the bitmap instead, and attaching a new buffer, which drops the backing.
// Everyone else sees the size and format.
#pragma once

#include "gfx/Surface.h"

namespace win {

namespace gdi {
class PixelAccess;
}

struct Window;

class WindowPixels {
public:
    int width() const { return m_surface.width(); }
    int height() const { return m_surface.height(); }
    gfx::PixelFormat format() const { return m_surface.format(); }
    bool empty() const { return m_surface.empty(); }

private:
    friend class gdi::PixelAccess;
    friend void ResolveWindowBacking(Window* native);
    friend void PresentPending();
    friend void AttachNativeSurface(Window* w);
    gfx::Surface m_surface;
};

}  // namespace win
