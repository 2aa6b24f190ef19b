// Logical palettes.
#include "gfx/Palette.h"

#include <utility>

#include "gfx/ColorMatch.h"

namespace gfx {

namespace {
std::uint64_t g_nextPaletteId = 1;
}

Palette::Palette(std::vector<PaletteColor> entries)
    : m_entries(std::move(entries)), m_id(g_nextPaletteId++) {}

int Palette::Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    return NearestColorIndex(m_entries.data(), size(), r, g, b);
}

}  // namespace gfx
