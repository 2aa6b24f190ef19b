// Pixel storage: owned zero-filled buffers or wrapped foreign memory, with copies that keep
// their own pixels.
#include "gfx/Surface.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace gfx {

namespace {

// Rows of owned surfaces are padded to 4 bytes so that every format's rows start aligned.
int OwnedStride(int width, PixelFormat format) {
    const int row = width * Surface::BytesPerPixel(format);
    return (row + 3) & ~3;
}

}  // namespace

Surface::Surface(int width, int height, PixelFormat format) : m_format(format) {
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
    m_stride = OwnedStride(width, format);
    m_owned.assign(std::size_t(m_stride) * std::size_t(height), 0);
    m_data = m_owned.data();
}

Surface Surface::Wrap(std::uint32_t* pixels, int width, int height, int strideBytes) {
    return WrapBytes(reinterpret_cast<std::uint8_t*>(pixels), width, height, strideBytes,
                     PixelFormat::Rgb32);
}

Surface::Surface(const Surface& other)
    : m_owned(other.m_owned),
      m_data(other.owned() ? m_owned.data() : other.m_data),
      m_width(other.m_width),
      m_height(other.m_height),
      m_stride(other.m_stride),
      m_format(other.m_format) {}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) {
        Surface copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::uint32_t Surface::PixelAt(int x, int y) const {
    if (m_format == PixelFormat::Rgb32) return Row32(y)[x];
    return Row8(y)[x];
}

void Surface::SetPixelAt(int x, int y, std::uint32_t value) {
    if (m_format == PixelFormat::Rgb32)
        Row32(y)[x] = value;
    else
        Row8(y)[x] = std::uint8_t(value);
}

void Surface::Clear(std::uint32_t value) {
    for (int y = 0; y < m_height; ++y) {
        if (m_format == PixelFormat::Rgb32)
            std::fill_n(Row32(y), m_width, value);
        else
            std::memset(Row8(y), int(std::uint8_t(value)), std::size_t(m_width));
    }
}

bool SharesMemory(const Surface& a, const Surface& b) {
    if (a.empty() || b.empty()) return false;
    const std::uint8_t* a0 = a.Row8(0);
    const std::uint8_t* a1 =
        a.Row8(a.height() - 1) + std::size_t(a.width()) * std::size_t(a.bytesPerPixel());
    const std::uint8_t* b0 = b.Row8(0);
    const std::uint8_t* b1 =
        b.Row8(b.height() - 1) + std::size_t(b.width()) * std::size_t(b.bytesPerPixel());
    return std::less<>()(a0, b1) && std::less<>()(b0, a1);
}

}  // namespace gfx
