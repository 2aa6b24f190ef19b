// A 256-entry colour table of an 8-bit picture, with the nearest-colour search that quantises the
// float renderings onto it.
#pragma once

#include <array>
#include <cstdint>

#include "Rgb.h"

namespace artgen {

class ColorTable {
public:
    static constexpr int kSize = 256;

    ColorTable() = default;

    const Rgb8& operator[](int index) const { return m_entries[index]; }
    void Set(int index, Rgb8 colour) { m_entries[index] = colour; }

    // Index of the entry nearest to `colour` among entries first..last (inclusive), measured with
    // a perceptual weighting of the channel differences. Ties go to the lowest index so that the
    // result never depends on anything but the table.
    int Nearest(const Rgb& colour, int first = 0, int last = kSize - 1) const;

    friend bool operator==(const ColorTable&, const ColorTable&) = default;

private:
    std::array<Rgb8, kSize> m_entries{};
};

}  // namespace artgen
