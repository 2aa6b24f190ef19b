// Pixel storage: owned zero-filled buffers or wrapped foreign memory, with copies that keep
// their own pixels.
#include "gfx/Surface.h"

#include <algorithm>
#include <cstring>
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

Surface Surface::WrapBytes(std::uint8_t* pixels, int width, int height, int strideBytes,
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

Surface::Surface(Surface&& other) noexcept
    : m_owned(std::move(other.m_owned)),
      m_data(std::exchange(other.m_data, nullptr)),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)),
      m_stride(std::exchange(other.m_stride, 0)),
      m_format(other.m_format) {
    other.m_owned.clear();
}

Surface& Surface::operator=(Surface&& other) noexcept {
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

}  // namespace gfx
