// X11 backend: XImage to 0x00RRGGBB conversion. A fast path copies 32-bit images that are
// already in that layout; any other true-colour layout goes through the image's own pixel reader.
#include "platform/backend/x11/X11ImageReader.h"

#include <bit>

namespace backend::x11 {

namespace {

// Maps one channel of a pixel to 0..255, whatever the width and position of its mask.
struct Channel {
    int shift = 0;          // position of the lowest bit of the mask
    unsigned long max = 0;  // largest value of the channel after shifting

    explicit Channel(unsigned long mask) {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    std::uint32_t Scale(unsigned long pixel, unsigned long mask) const {
        const unsigned long value = (pixel & mask) >> shift;
        return std::uint32_t(max == 255 ? value : (value * 255 + max / 2) / max);
    }
};

}  // namespace

bool ReadImagePixels(XImage* image, const ChannelMasks& fallback, std::uint32_t* out,
                     int outStride) {
    ChannelMasks masks{image->red_mask, image->green_mask, image->blue_mask};
    if (masks.red == 0 || masks.green == 0 || masks.blue == 0) {
        masks = fallback;
    }
    if (masks.red == 0 || masks.green == 0 || masks.blue == 0 || image->depth < 12) {
        return false;
    }
    const int width = image->width;
    const int height = image->height;
    const int nativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (image->bits_per_pixel == 32 && image->byte_order == nativeOrder && masks.red == 0xFF0000 &&
        masks.green == 0xFF00 && masks.blue == 0xFF) {
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                image->data + std::size_t(y) * std::size_t(image->bytes_per_line));
            std::uint32_t* target = out + std::size_t(y) * std::size_t(outStride);
            for (int x = 0; x < width; ++x) {
                target[x] = row[x] & 0x00FFFFFF;  // drop a 32-bit visual's alpha byte
            }
        }
        return true;
    }
    const Channel red(masks.red), green(masks.green), blue(masks.blue);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* target = out + std::size_t(y) * std::size_t(outStride);
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            target[x] = red.Scale(pixel, masks.red) << 16 | green.Scale(pixel, masks.green) << 8 |
                        blue.Scale(pixel, masks.blue);
        }
    }
    return true;
}

}  // namespace backend::x11
