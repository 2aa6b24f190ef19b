// Pixel format conversion.
#include "gfx/PixelConvert.h"

#include "gfx/Display.h"
#include "gfx/RasterOp.h"

namespace gfx {

std::uint32_t ConvertPixel(std::uint32_t value, PixelFormat from, PixelFormat to) {
    if (from == to) return value;
    if (from == PixelFormat::Mono1) return value ? WhiteOf(to) : 0u;
    if (to == PixelFormat::Mono1) return value == WhiteOf(from) ? 1u : 0u;
    if (from == PixelFormat::Indexed8) return Display::SystemPaletteRgb()[value & 0xFFu];
    return std::uint32_t(Display::System().Nearest(RedOf(value), GreenOf(value), BlueOf(value)));
}

}  // namespace gfx
