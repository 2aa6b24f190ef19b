// X11 backend: channel tables and the row loops of the pixel conversion. The common layouts
// (16 and 32 bits in the machine's byte order) are written directly; any other goes through
// Xlib's own pixel writer.
#include "platform/backend/x11/X11PixelConverter.h"

#include <bit>

namespace backend::x11 {

namespace {

// value * (2^width - 1) / 255, rounded, shifted into the mask's place, for every 8-bit value.
void FillChannel(std::uint32_t* table, unsigned long mask) {
    const int shift = mask != 0 ? std::countr_zero(mask) : 0;
    const unsigned long max = mask >> shift;
    for (unsigned value = 0; value < 256; ++value) {
        const unsigned long scaled = (value * max + 127) / 255;
        table[value] = std::uint32_t((scaled << shift) & mask);
    }
}

int NativeByteOrder() { return std::endian::native == std::endian::little ? LSBFirst : MSBFirst; }

}  // namespace

PixelConverter::PixelConverter(unsigned long redMask, unsigned long greenMask,
                               unsigned long blueMask) {
    FillChannel(m_red, redMask);
    FillChannel(m_green, greenMask);
    FillChannel(m_blue, blueMask);
}

bool PixelConverter::IsNativeLayout(const XImage* image) {
    return image->bits_per_pixel == 32 && image->byte_order == NativeByteOrder() &&
           image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
}

void PixelConverter::Convert(const std::uint32_t* source, int sourceStride, XImage* image,
                             const BRect& rect) const {
    const bool native = image->byte_order == NativeByteOrder();
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const std::uint32_t* from = source + std::size_t(y) * std::size_t(sourceStride);
        char* row = image->data + std::size_t(y) * std::size_t(image->bytes_per_line);
        if (native && image->bits_per_pixel == 32) {
            auto* to = reinterpret_cast<std::uint32_t*>(row);
            for (int x = rect.x; x < rect.x + rect.w; ++x) to[x] = Pixel(from[x]);
        } else if (native && image->bits_per_pixel == 16) {
            auto* to = reinterpret_cast<std::uint16_t*>(row);
            for (int x = rect.x; x < rect.x + rect.w; ++x) to[x] = std::uint16_t(Pixel(from[x]));
        } else {
            for (int x = rect.x; x < rect.x + rect.w; ++x) XPutPixel(image, x, y, Pixel(from[x]));
        }
    }
}

}  // namespace backend::x11
