// X11 backend: shared pixels as an X11PixelImage of their own.
#include "platform/backend/x11/X11SharedPixels.h"

#include <utility>

namespace backend::x11 {

std::shared_ptr<X11SharedPixels> X11SharedPixels::Allocate(Display* display, Visual* visual,
                                                           int depth, int width, int height,
                                                           bool* useSharedMemory,
                                                           std::shared_ptr<const bool> alive) {
    auto result = std::make_shared<X11SharedPixels>(std::move(alive));
    if (!result->m_image.Allocate(display, visual, depth, width, height, useSharedMemory))
        return nullptr;
    const PixelBuffer buf = result->m_image.buffer();
    result->pixels = buf.pixels;
    result->width = buf.width;
    result->height = buf.height;
    result->stride = buf.stride;
    return result;
}

bool X11SharedPixels::SuitsVisual(Display* display, const Visual* visual, int depth) {
    if (visual == nullptr || visual->c_class != TrueColor || (depth != 24 && depth != 32) ||
        visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats != nullptr) XFree(formats);
    return bits == 32;
}

}  // namespace backend::x11
