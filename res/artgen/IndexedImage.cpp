#include "IndexedImage.h"

#include <stdexcept>

namespace artgen {

IndexedImage::IndexedImage(int width, int height, const ColorTable& table, std::uint8_t fill)
    : m_width(width),
      m_height(height),
      m_table(table),
      m_pixels(std::size_t(width) * std::size_t(height), fill) {}

void IndexedImage::Paste(const IndexedImage& source, int x, int y) {
    if (!(source.m_table == m_table))
        throw std::logic_error("pasting a picture with a different colour table");
    if (x < 0 || y < 0 || x + source.m_width > m_width || y + source.m_height > m_height)
        throw std::logic_error("pasting outside the picture");
    for (int row = 0; row < source.m_height; ++row)
        for (int col = 0; col < source.m_width; ++col) Set(x + col, y + row, source.At(col, row));
}

}  // namespace artgen
