// A rectangle of pixels in one of the three formats the raster layer handles. A surface either
// owns its memory or wraps memory owned elsewhere (a native window's buffer).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace gfx {

enum class PixelFormat {
    Mono1,     // monochrome bitmap: one byte per pixel, 0 black or 1 white
    Indexed8,  // 8-bit palette display: one byte per pixel, an index into the system palette
    Rgb32,     // true colour: one 32-bit word per pixel, 0x00RRGGBB
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, PixelFormat format);  // owned, zero-filled (black)
    static Surface Wrap(std::uint32_t* pixels, int width, int height, int strideBytes);
    // Wraps memory of any format (an Indexed8 window buffer on the 8-bit display).
    static Surface WrapBytes(std::uint8_t* pixels, int width, int height, int strideBytes,
                             PixelFormat format);

    // A copy of an owned surface owns a copy of the pixels; a copy of a wrapping surface wraps
    // the same memory. A moved-from surface is empty.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    ~Surface() = default;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int strideBytes() const { return m_stride; }
    PixelFormat format() const { return m_format; }
    bool empty() const { return m_data == nullptr; }
    bool owned() const { return !m_owned.empty(); }
    int bytesPerPixel() const { return BytesPerPixel(m_format); }
    static int BytesPerPixel(PixelFormat format) { return format == PixelFormat::Rgb32 ? 4 : 1; }

    // The pixel value at (x, y), which must lie inside: a byte for Mono1 and Indexed8.
    std::uint32_t PixelAt(int x, int y) const;
    void SetPixelAt(int x, int y, std::uint32_t value);
    // Every pixel set to `value`.
    void Clear(std::uint32_t value = 0);

    std::uint8_t* Row8(int y) { return m_data + std::intptr_t(y) * m_stride; }
    const std::uint8_t* Row8(int y) const { return m_data + std::intptr_t(y) * m_stride; }
    std::uint32_t* Row32(int y) { return reinterpret_cast<std::uint32_t*>(Row8(y)); }
    const std::uint32_t* Row32(int y) const {
        return reinterpret_cast<const std::uint32_t*>(Row8(y));
    }

private:
    std::vector<std::uint8_t> m_owned;
    std::uint8_t* m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    PixelFormat m_format = PixelFormat::Rgb32;
};

// Inline: views are made and moved for every blit.
inline Surface Surface::WrapBytes(std::uint8_t* pixels, int width, int height, int strideBytes,
                                  PixelFormat format) {
    Surface s;
    s.m_format = format;
    if (pixels == nullptr || width <= 0 || height <= 0) return s;
    s.m_data = pixels;
    s.m_width = width;
    s.m_height = height;
    s.m_stride = strideBytes;
    return s;
}

inline Surface::Surface(Surface&& other) noexcept
    : m_owned(std::move(other.m_owned)),
      m_data(std::exchange(other.m_data, nullptr)),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)),
      m_stride(std::exchange(other.m_stride, 0)),
      m_format(other.m_format) {
    other.m_owned.clear();
}

inline Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        // A moved vector keeps its buffer, so m_data stays valid for owned pixels.
        m_owned = std::move(other.m_owned);
        other.m_owned.clear();
        m_data = std::exchange(other.m_data, nullptr);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_stride = std::exchange(other.m_stride, 0);
        m_format = other.m_format;
    }
    return *this;
}

// Whether the memory the rows of `a` span and that of `b` overlap (false when either is empty).
bool SharesMemory(const Surface& a, const Surface& b);

}  // namespace gfx
