// Foreground realisation on the emulated 8-bit display. The rules follow what palette-aware
// programs rely on: static colours stay put, a PC_NOCOLLAPSE entry gets an entry of its own (at
// its own index when it can, which is what makes an identity palette realise one to one), and
// other entries reuse an equal colour, take a free entry, or collapse to the nearest colour.
#include "gfx/SystemPalette.h"

#include <vector>

#include "gfx/ColorMatch.h"
#include "gfx/Palette.h"

namespace gfx {

namespace {

constexpr PaletteColor kStatic[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

}  // namespace

PaletteColor SystemPalette::StaticColor(int index) {
    if (index >= 0 && index < kFirstFree) return kStatic[index];
    if (index > kLastFree && index < kSize) return kStatic[index - (kLastFree + 1) + kFirstFree];
    return {};
}

void SystemPalette::Reset() {
    for (int i = 0; i < kSize; ++i) {
        m_entries[std::size_t(i)] = StaticColor(i);
        m_rgb[std::size_t(i)] = PackRgb(m_entries[std::size_t(i)]);
    }
    ++m_generation;
    m_foregroundId = 0;
}

void SystemPalette::SetEntry(int index, const PaletteColor& c, bool* changed) {
    PaletteColor& e = m_entries[std::size_t(index)];
    if (SameRgb(e, c)) return;
    e = PaletteColor{c.r, c.g, c.b, 0};
    m_rgb[std::size_t(index)] = PackRgb(e);
    *changed = true;
}

int SystemPalette::Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    return NearestColorIndex(m_entries.data(), kSize, r, g, b);
}

SystemPalette::Result SystemPalette::RealizeForeground(Palette& palette) {
    if (palette.id() == m_foregroundId && palette.mapped() &&
        palette.m_realisedGeneration == m_generation)
        return {};

    const int n = palette.size();
    std::vector<int> map(std::size_t(n), -1);
    std::array<bool, kSize> inUse{};
    for (int i = 0; i < kSize; ++i) inUse[std::size_t(i)] = IsStatic(i);
    bool changed = false;

    // Entries that want their own index get it first, so that no other entry can take it.
    for (int i = kFirstFree; i <= kLastFree && i < n; ++i) {
        const PaletteColor& c = palette.entry(i);
        if (!(c.flags & kFlagNoCollapse)) continue;
        SetEntry(i, c, &changed);
        inUse[std::size_t(i)] = true;
        map[std::size_t(i)] = i;
    }

    for (int i = 0; i < n; ++i) {
        if (map[std::size_t(i)] >= 0) continue;
        const PaletteColor& c = palette.entry(i);
        if (i < kSize && IsStatic(i) && SameRgb(c, StaticColor(i))) {
            map[std::size_t(i)] = i;
            continue;
        }
        if (!(c.flags & kFlagNoCollapse)) {
            // An equal colour already in use: static entries first, then realised ones.
            int equal = -1;
            for (int j = 0; j < kSize && equal < 0; ++j)
                if (IsStatic(j) && SameRgb(m_entries[std::size_t(j)], c)) equal = j;
            for (int j = kFirstFree; j <= kLastFree && equal < 0; ++j)
                if (inUse[std::size_t(j)] && SameRgb(m_entries[std::size_t(j)], c)) equal = j;
            if (equal >= 0) {
                map[std::size_t(i)] = equal;
                continue;
            }
        }
        // A free entry, preferring one that already shows this colour.
        int slot = -1;
        for (int j = kFirstFree; j <= kLastFree && slot < 0; ++j)
            if (!inUse[std::size_t(j)] && SameRgb(m_entries[std::size_t(j)], c)) slot = j;
        for (int j = kFirstFree; j <= kLastFree && slot < 0; ++j)
            if (!inUse[std::size_t(j)]) slot = j;
        if (slot >= 0) {
            SetEntry(slot, c, &changed);
            inUse[std::size_t(slot)] = true;
            map[std::size_t(i)] = slot;
            continue;
        }
        map[std::size_t(i)] = Nearest(c.r, c.g, c.b);
    }

    palette.m_toSystem.assign(map.begin(), map.end());
    if (changed) ++m_generation;
    palette.m_realisedGeneration = m_generation;
    m_foregroundId = palette.id();
    return {unsigned(n), changed};
}

SystemPalette::Result SystemPalette::MapWithoutRealizing(Palette& palette) const {
    if (palette.mapped() && palette.m_realisedGeneration == m_generation) return {};
    SystemPalette scratch = *this;
    const Result r = scratch.RealizeForeground(palette);
    palette.m_realisedGeneration = m_generation;
    return {r.mapped, false};
}

}  // namespace gfx
