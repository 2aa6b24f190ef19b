// X11 backend: shared pixels as an X11PixelImage of their own.
#include "platform/backend/x11/X11SharedPixels.h"

namespace backend::x11 {

std::shared_ptr<X11SharedPixels> X11SharedPixels::Allocate(Display* display, Visual* visual,
                                                           int depth, int width, int height,
                                                           bool* useSharedMemory,
                                                           std::shared_ptr<const bool> alive) {
    auto result = std::make_shared<X11SharedPixels>();
    if (!result->m_image.Allocate(display, visual, depth, width, height, useSharedMemory))
        return nullptr;
    const PixelBuffer buf = result->m_image.buffer();
    result->pixels = buf.pixels;
    result->width = buf.width;
    result->height = buf.height;
    result->stride = buf.stride;
    result->m_alive = std::move(alive);
    return result;
}

X11SharedPixels::~X11SharedPixels() {
    if (m_alive && !*m_alive) m_image.Abandon();
}

}  // namespace backend::x11
