// X11 backend: pixel memory the program draws bitmaps into and the server reads straight from
// (MIT-SHM when offered, a plain XImage otherwise), so presenting a bitmap copied to a window
// puts it from here with no copy into the window's own buffer first.
#pragma once

#include <memory>
#include <utility>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Headers.h"
#include "platform/backend/x11/X11PixelImage.h"

namespace backend::x11 {

class X11SharedPixels final : public SharedPixels {
public:
    // Whether bitmaps' 0x00RRGGBB words can be put as they are: a true-colour visual of depth 24
    // or 32 with 32-bit pixels in that order. Any other visual converts through the window's
    // buffer instead.
    static bool SuitsVisual(Display* display, const Visual* visual, int depth);

    // `alive` turns false when the backend closes the display; after that only this process's
    // own mapping is released.
    static std::shared_ptr<X11SharedPixels> Allocate(Display* display, Visual* visual, int depth,
                                                     int width, int height, bool* useSharedMemory,
                                                     std::shared_ptr<const bool> alive);
    explicit X11SharedPixels(std::shared_ptr<const bool> displayOpen)
        : m_image(std::move(displayOpen)) {}

    // Puts `rect` of these pixels at the same place of `drawable` (queued, like X11PixelImage).
    void Put(Drawable drawable, GC gc, const BRect& rect) const { m_image.Put(drawable, gc, rect); }

private:
    X11PixelImage m_image;
};

}  // namespace backend::x11
