// Colour-to-pixel translation for each surface format.
#include "gfx/PixelTranslation.h"

#include "gfx/ColorMatch.h"
#include "gfx/Display.h"
#include "gfx/Palette.h"

namespace gfx {

std::uint32_t PixelForColor(PixelFormat format, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    switch (format) {
        case PixelFormat::Rgb32:
            return PackRgb(r, g, b);
        case PixelFormat::Mono1:
            return NearestMono(r, g, b);
        case PixelFormat::Indexed8:
            return std::uint32_t(Display::System().Nearest(r, g, b));
    }
    return 0;
}

std::uint32_t PixelForPaletteEntry(PixelFormat format, const Palette& palette, int index) {
    const PaletteColor& c = palette.entry(index);
    if (format == PixelFormat::Indexed8 && palette.mapped()) return palette.systemIndex(index);
    return PixelForColor(format, c.r, c.g, c.b);
}

void BuildDibTranslation(const PaletteColor* colors, int count, PixelFormat format,
                         const Palette* palette, std::uint32_t out[256]) {
    if (count > 256) count = 256;
    for (int i = 0; i < 256; ++i) out[i] = 0;
    const bool viaPalette = format == PixelFormat::Indexed8 && palette != nullptr &&
                            palette->mapped() && palette->size() > 0;
    for (int i = 0; i < count; ++i) {
        const PaletteColor& c = colors[i];
        if (!viaPalette) {
            out[i] = PixelForColor(format, c.r, c.g, c.b);
            continue;
        }
        int entry = i;
        if (i >= palette->size() || !SameRgb(palette->entry(i), c))
            entry = palette->Nearest(c.r, c.g, c.b);
        out[i] = palette->systemIndex(entry);
    }
}

}  // namespace gfx
