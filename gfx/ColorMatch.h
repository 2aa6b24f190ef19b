// Colour matching: the nearest entry of a palette by squared RGB distance, ties going to the
// lowest index.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "gfx/Color.h"

namespace gfx {

// Index of the entry nearest to (r, g, b); -1 when `count` is 0.
int NearestColorIndex(const PaletteColor* entries, int count, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b);

// 1 (white) when (r, g, b) is nearer to white than to black, else 0 (black, also on a tie).
std::uint32_t NearestMono(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Memoised NearestColorIndex for converting whole images, where most colours repeat.
class ColorMatcher {
public:
    ColorMatcher(const PaletteColor* entries, int count) : m_entries(entries), m_count(count) {}
    int Nearest(std::uint32_t rgb);

private:
    const PaletteColor* m_entries;
    int m_count;
    std::unordered_map<std::uint32_t, int> m_cache;
};

}  // namespace gfx
