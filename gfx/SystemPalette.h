// The 256-entry system palette of the emulated 8-bit display: twenty static colours at 0-9 and
// 246-255, and 236 entries that foreground realisations of logical palettes fill.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/Color.h"

namespace gfx {

class Palette;

class SystemPalette {
public:
    static constexpr int kSize = 256;
    static constexpr int kFirstFree = 10;  // entries 10..245 belong to realised palettes
    static constexpr int kLastFree = 245;
    static bool IsStatic(int index) { return index < kFirstFree || index > kLastFree; }
    // The static colour at a static index (black elsewhere).
    static PaletteColor StaticColor(int index);

    SystemPalette() { Reset(); }
    // Static colours at both ends, black between, nothing realised.
    void Reset();

    const std::array<PaletteColor, kSize>& entries() const { return m_entries; }
    // The entries as 0x00RRGGBB words, kept current for converting Indexed8 pixels.
    const std::uint32_t* rgb() const { return m_rgb.data(); }
    // Counts changes of any entry's colour.
    std::uint64_t generation() const { return m_generation; }

    struct Result {
        unsigned mapped = 0;   // entries of the logical palette newly mapped
        bool changed = false;  // some system entry took a new colour
    };
    // Realises `palette` in the foreground: it gets first claim on every non-static entry.
    // Realising the current foreground palette again, with nothing changed since, maps nothing.
    Result RealizeForeground(Palette& palette);

    // Gives `palette` the mapping a foreground realisation would give it, without changing the
    // system palette: what realising into an off-screen surface does, so that drawing there never
    // disturbs the colours on screen. Maps nothing when the palette's mapping is still current.
    Result MapWithoutRealizing(Palette& palette) const;

    // Index of the entry nearest to (r, g, b).
    int Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

private:
    void SetEntry(int index, const PaletteColor& c, bool* changed);

    std::array<PaletteColor, kSize> m_entries{};
    std::array<std::uint32_t, kSize> m_rgb{};
    std::uint64_t m_generation = 1;
    std::uint64_t m_foregroundId = 0;
};

}  // namespace gfx
