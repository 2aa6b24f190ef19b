// Colours of the raster layer: palette entries and the 0x00RRGGBB words of Rgb32 surfaces.
#pragma once

#include <cstdint>

namespace gfx {

// One palette entry; `flags` carries the platform's PC_* bits.
struct PaletteColor {
    std::uint8_t r = 0, g = 0, b = 0, flags = 0;
    friend bool operator==(const PaletteColor&, const PaletteColor&) = default;
};

constexpr std::uint8_t kFlagNoCollapse = 0x04;  // PC_NOCOLLAPSE: wants a system entry of its own

// Pixel values of white: all ones in each format's width.
constexpr std::uint32_t kWhiteRgb32 = 0x00FFFFFFu;
constexpr std::uint32_t kWhiteIndexed8 = 0xFFu;
constexpr std::uint32_t kWhiteMono1 = 1u;

constexpr std::uint32_t PackRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}
constexpr std::uint32_t PackRgb(const PaletteColor& c) { return PackRgb(c.r, c.g, c.b); }
constexpr std::uint8_t RedOf(std::uint32_t rgb) { return std::uint8_t(rgb >> 16); }
constexpr std::uint8_t GreenOf(std::uint32_t rgb) { return std::uint8_t(rgb >> 8); }
constexpr std::uint8_t BlueOf(std::uint32_t rgb) { return std::uint8_t(rgb); }

constexpr bool SameRgb(const PaletteColor& a, const PaletteColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Squared distance in RGB space, the measure of every colour match.
constexpr int ColorDistance(int r1, int g1, int b1, int r2, int g2, int b2) {
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

}  // namespace gfx
