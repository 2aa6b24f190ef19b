// A bitmap's pixels as stored: its own memory, or the display's once it is presented from
// directly. Internal to the GDI files.
//
// What held-back drawing and window backing leave waiting may still read or write these pixels,
// so they are opened only by PixelAccess (GdiPixelAccess.h), which resolves that first; everyone
// else sees the bitmap's size and format.
#pragma once

#include <memory>
#include <utility>

#include "gfx/Surface.h"
#include "platform/backend/Backend.h"

namespace win::gdi {

class PixelAccess;

class BitmapPixels {
public:
    BitmapPixels() = default;
    // A new bitmap's pixels, drawn before the bitmap has a handle, when nothing can hold them.
    explicit BitmapPixels(gfx::Surface fresh) : m_surface(std::move(fresh)) {}

    int width() const { return m_surface.width(); }
    int height() const { return m_surface.height(); }
    gfx::PixelFormat format() const { return m_surface.format(); }
    bool empty() const { return m_surface.empty(); }
    // Whether the display presents from these pixels directly (WindowBacking.h).
    bool shared() const { return m_shared != nullptr; }

private:
    friend class PixelAccess;
    gfx::Surface m_surface;
    std::shared_ptr<backend::SharedPixels> m_shared;  // the display's memory that m_surface wraps
    bool m_sharingRefused = false;  // the display had no shared pixels for it: not asked again
};

}  // namespace win::gdi
