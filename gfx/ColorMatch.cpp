// Nearest-colour search over palettes of at most a few hundred entries: a linear scan is exact
// and fast enough, and the memoised matcher covers the per-pixel case.
#include "gfx/ColorMatch.h"

namespace gfx {

int NearestColorIndex(const PaletteColor* entries, int count, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b) {
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const int d = ColorDistance(entries[i].r, entries[i].g, entries[i].b, r, g, b);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0) break;
        }
    }
    return best;
}

std::uint32_t NearestMono(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const int toBlack = ColorDistance(r, g, b, 0, 0, 0);
    const int toWhite = ColorDistance(r, g, b, 255, 255, 255);
    return toWhite < toBlack ? 1u : 0u;
}

int ColorMatcher::Nearest(std::uint32_t rgb) {
    rgb &= 0x00FFFFFFu;
    auto it = m_cache.find(rgb);
    if (it != m_cache.end()) return it->second;
    const int index = NearestColorIndex(m_entries, m_count, RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
    m_cache.emplace(rgb, index);
    return index;
}

}  // namespace gfx
