// Puts text pixels into a surface: glyph coverage blended with the text colour, and solid spans
// (backgrounds, underlines). On the 8-bit display the blend happens in RGB and the result takes
// the nearest system palette colour.
#pragma once

#include <cstdint>

#include "gfx/IntRect.h"
#include "gfx/Surface.h"
#include "platform/win/text/FontFace.h"

namespace win::text {

class TextBlender {
public:
    // `textPixel` is the text colour as a pixel value of `target`'s format; nothing outside
    // `clip` (surface coordinates) is touched.
    TextBlender(gfx::Surface& target, std::uint32_t textPixel, const gfx::IntRect& clip);

    // Blends `glyph` with its pen position at x and its baseline at row `baseline` (the first
    // row below the glyph's body).
    void DrawGlyph(const Glyph& glyph, int x, int baseline);
    // Sets every pixel of `rect` to `pixel`.
    void Fill(const gfx::IntRect& rect, std::uint32_t pixel);

    std::uint32_t textPixel() const { return m_textPixel; }
    // The union of everything changed so far, in surface coordinates.
    const gfx::IntRect& written() const { return m_written; }

private:
    std::uint32_t Blend(std::uint32_t dst, int alpha);
    void AddWritten(const gfx::IntRect& r);

    gfx::Surface& m_target;
    std::uint32_t m_textPixel;
    std::uint32_t m_textRgb;
    gfx::IntRect m_clip;
    gfx::IntRect m_written;
};

// The system palette entry nearest to 0x00RRGGBB, remembered until the system palette changes.
std::uint8_t NearestSystemIndex(std::uint32_t rgb);

}  // namespace win::text
