// Win32 backend: 32-bit pixels in a DIB section, top row first, selected into a memory DC, so that
// the program draws straight into memory that GDI can copy to a window.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/backend/Backend.h"
#include "platform/backend/win32/Win32Headers.h"

namespace backend::win32 {

class DibPixels {
public:
    DibPixels() = default;
    ~DibPixels();
    DibPixels(const DibPixels&) = delete;
    DibPixels& operator=(const DibPixels&) = delete;

    // Black pixels of that size; false when the system has no memory for them.
    bool Allocate(int width, int height);

    HDC dc() const { return m_dc; }
    std::uint32_t* pixels() const { return m_pixels; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelBuffer buffer() const { return {m_pixels, m_width, m_height, m_width, nullptr}; }

    void Swap(DibPixels& other) noexcept {
        std::swap(m_dc, other.m_dc);
        std::swap(m_bitmap, other.m_bitmap);
        std::swap(m_previous, other.m_previous);
        std::swap(m_pixels, other.m_pixels);
        std::swap(m_width, other.m_width);
        std::swap(m_height, other.m_height);
    }

    // Copies the rectangle (clipped to the pixels) to `target` at the same coordinates.
    void CopyTo(HDC target, const BRect& rect) const;

private:
    void Release();

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    std::uint32_t* m_pixels = nullptr;
    int m_width = 0, m_height = 0;
};

// Shared pixels are a DIB section of their own: presented to a window by one copy, as the
// window's own buffer is.
class Win32SharedPixels final : public SharedPixels {
public:
    DibPixels dib;
};

// The 32-bit header of a top-down DIB of that size.
BITMAPINFO TopDownInfo(int width, int height);

// Reads (x, y, width, height) of `source` into out (width * height pixels, 0x00RRGGBB, top row
// first), black outside `bounds` (in the source's coordinates). False when nothing can be read.
bool ReadPixels(HDC source, int x, int y, int width, int height, const RECT& bounds,
                std::uint32_t* out);

}  // namespace backend::win32
