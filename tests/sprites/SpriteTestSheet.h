// Small pictures for the sprite tests, built in memory as packed 8-bit DIBs, and a reference
// model of what a composition must show.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/win/WinTypes.h"

namespace sprite_test {

// Index 255 is the transparent colour; it is white, as in every picture the program ships.
constexpr std::uint8_t kTransparent = 255;

// The colour of a table entry, 0x00RRGGBB. Tests draw only with entries 10 to 245 and 255, which
// show unchanged on both display depths (the static colours at 0-9 and 246-254 are the system's).
// Entry 0 is black, as the system's first static colour is: a silhouette is drawn in it.
inline std::uint32_t EntryRgb(int index) {
    if (index == kTransparent) return 0x00FFFFFF;
    if (index == 0) return 0;
    const std::uint32_t r = std::uint32_t(index);
    const std::uint32_t g = std::uint32_t(index * 37) & 0xFF;
    const std::uint32_t b = std::uint32_t(255 - index);
    return (r << 16) | (g << 8) | b;
}

// The same colour as GetPixel reports it.
inline COLORREF EntryColorref(int index) {
    const std::uint32_t rgb = EntryRgb(index);
    return RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb));
}

// A packed DIB: header, 256-entry colour table, bottom-up rows padded to 4 bytes.
class PackedDib {
public:
    // pixel(x, y) gives the value at column x of row y, row 0 at the top.
    PackedDib(int width, int height, const std::function<std::uint8_t(int x, int y)>& pixel) {
        const int stride = (width + 3) & ~3;
        m_bytes.assign(sizeof(BITMAPINFOHEADER) + 1024 + std::size_t(stride) * height, 0);
        BITMAPINFOHEADER header{};
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 8;
        header.biCompression = BI_RGB;
        header.biSizeImage = DWORD(stride * height);
        std::memcpy(m_bytes.data(), &header, sizeof header);
        std::uint8_t* table = m_bytes.data() + sizeof header;
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t rgb = EntryRgb(i);
            table[4 * i + 0] = std::uint8_t(rgb);
            table[4 * i + 1] = std::uint8_t(rgb >> 8);
            table[4 * i + 2] = std::uint8_t(rgb >> 16);
        }
        std::uint8_t* bits = table + 1024;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bits[std::size_t(height - 1 - y) * stride + x] = pixel(x, y);
    }

    BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(m_bytes.data()); }
    std::size_t size() const { return m_bytes.size(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Expected pixels of a window, as palette indices, painted the way the composition must paint.
class Expected {
public:
    Expected(int width, int height, const std::function<std::uint8_t(int x, int y)>& background)
        : m_width(width), m_height(height), m_index(std::size_t(width) * height) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) m_index[std::size_t(y) * width + x] = background(x, y);
    }

    // Puts the opaque pixels of a sheet's cell at (left, top), limited to clip; a silhouette
    // puts black instead of the pixels' colours.
    void Sprite(int left, int top, int cx, int cy, int cellX, int cellY,
                const std::function<std::uint8_t(int x, int y)>& sheet, const RECT& clip,
                bool silhouette = false) {
        for (int y = top; y < top + cy; ++y)
            for (int x = left; x < left + cx; ++x) {
                if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) continue;
                if (x < 0 || y < 0 || x >= m_width || y >= m_height) continue;
                const std::uint8_t v = sheet(cellX + x - left, cellY + y - top);
                if (v != kTransparent) m_index[std::size_t(y) * m_width + x] = silhouette ? 0 : v;
            }
    }

    void Fill(const RECT& rect, std::uint8_t index) {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (x >= 0 && y >= 0 && x < m_width && y < m_height)
                    m_index[std::size_t(y) * m_width + x] = index;
    }

    std::uint32_t Rgb(int x, int y) const {
        return EntryRgb(m_index[std::size_t(y) * m_width + x]);
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width, m_height;
    std::vector<std::uint8_t> m_index;
};

}  // namespace sprite_test
