// X11 backend: presenting 0x00RRGGBB pixels on any true-colour visual (16, 24 or 30 bits and
// more) through the visual's channel masks. A window's buffer stays 0x00RRGGBB; before a
// rectangle is put, it is converted into an image in the visual's own layout.
#pragma once

#include <cstdint>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

class PixelConverter {
public:
    PixelConverter(unsigned long redMask, unsigned long greenMask, unsigned long blueMask);

    // True when 0x00RRGGBB words are already the visual's pixels: nothing to convert.
    static bool IsNativeLayout(const XImage* image);

    // The visual's pixel value for one 0x00RRGGBB colour, each channel rounded to its width.
    std::uint32_t Pixel(std::uint32_t rgb) const {
        return m_red[(rgb >> 16) & 0xFF] | m_green[(rgb >> 8) & 0xFF] | m_blue[rgb & 0xFF];
    }

    // Writes `rect` (inside both) of `source`, rows `sourceStride` pixels apart, to the same
    // place in `image`.
    void Convert(const std::uint32_t* source, int sourceStride, XImage* image,
                 const BRect& rect) const;

private:
    std::uint32_t m_red[256], m_green[256], m_blue[256];
};

}  // namespace backend::x11
