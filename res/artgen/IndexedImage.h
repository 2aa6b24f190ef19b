// An 8-bit picture: pixel indices, top row first, with the colour table they index.
#pragma once

#include <cstdint>
#include <vector>

#include "ColorTable.h"

namespace artgen {

class IndexedImage {
public:
    IndexedImage(int width, int height, const ColorTable& table, std::uint8_t fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const ColorTable& Table() const { return m_table; }
    std::uint8_t At(int x, int y) const { return m_pixels[std::size_t(y) * m_width + x]; }
    void Set(int x, int y, std::uint8_t index) { m_pixels[std::size_t(y) * m_width + x] = index; }

    // Copies `source` with its top-left corner at (x, y); the tables must agree.
    void Paste(const IndexedImage& source, int x, int y);

private:
    int m_width;
    int m_height;
    ColorTable m_table;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace artgen
