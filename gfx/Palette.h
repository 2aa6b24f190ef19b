// A logical palette: the colours a program wants, and where the last foreground realisation put
// each of them in the system palette of the 8-bit display.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/Color.h"

namespace gfx {

class SystemPalette;

class Palette {
public:
    explicit Palette(std::vector<PaletteColor> entries);

    int size() const { return int(m_entries.size()); }
    const std::vector<PaletteColor>& entries() const { return m_entries; }
    const PaletteColor& entry(int i) const { return m_entries[std::size_t(i)]; }

    // A process-unique number, so that the system palette can recognise its foreground palette
    // without holding a pointer to it.
    std::uint64_t id() const { return m_id; }

    // True once realised: systemIndex() is then valid for every entry.
    bool mapped() const { return !m_toSystem.empty(); }
    std::uint8_t systemIndex(int i) const { return m_toSystem[std::size_t(i)]; }

    // Index of the entry nearest to (r, g, b).
    int Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

private:
    friend class SystemPalette;

    std::vector<PaletteColor> m_entries;
    std::vector<std::uint8_t> m_toSystem;
    std::uint64_t m_realisedGeneration = 0;  // system palette generation of the last realisation
    std::uint64_t m_id;
};

}  // namespace gfx
