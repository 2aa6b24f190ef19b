// Win32 backend: DIB sections, and copies of what the screen shows.
#include "platform/backend/win32/Win32Pixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace backend::win32 {

BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the first row is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;  // bytes B, G, R, unused: 0x00RRGGBB in a word
    return info;
}

DibPixels::~DibPixels() { Release(); }

void DibPixels::Release() {
    if (m_dc) {
        if (m_previous) SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
    if (m_bitmap) DeleteObject(m_bitmap);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_previous = nullptr;
    m_pixels = nullptr;
    m_width = m_height = 0;
}

bool DibPixels::Allocate(int width, int height) {
    Release();
    if (width <= 0 || height <= 0) return false;
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(bitmap);
        return false;
    }
    m_bitmap = bitmap;
    m_dc = dc;
    m_previous = SelectObject(dc, bitmap);
    m_pixels = static_cast<std::uint32_t*>(bits);  // the system zero-fills a new section
    m_width = width;
    m_height = height;
    return true;
}

void DibPixels::CopyTo(HDC target, const BRect& rect) const {
    const int left = std::max(0, rect.x), top = std::max(0, rect.y);
    const int right = int(std::min<long>(long(rect.x) + rect.w, m_width));
    const int bottom = int(std::min<long>(long(rect.y) + rect.h, m_height));
    if (!m_dc || !target || right <= left || bottom <= top) return;
    BitBlt(target, left, top, right - left, bottom - top, m_dc, left, top, SRCCOPY);
}

bool ReadPixels(HDC source, int x, int y, int width, int height, const RECT& bounds,
                std::uint32_t* out) {
    if (!source || !out || width <= 0 || height <= 0) return false;
    const int left = std::max<int>(x, bounds.left), top = std::max<int>(y, bounds.top);
    const int right = int(std::min<long>(long(x) + width, bounds.right));
    const int bottom = int(std::min<long>(long(y) + height, bounds.bottom));
    if (right <= left || bottom <= top) return false;
    std::fill(out, out + std::size_t(width) * std::size_t(height), 0u);
    // The screen's pixels go through a bitmap of the display's own format, which the system
    // converts straight into the caller's memory: no copy of ours in between.
    const int w = right - left, h = bottom - top;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, w, h);
    bool read = false;
    if (memory && bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        read = BitBlt(memory, 0, 0, w, h, source, left, top, SRCCOPY | CAPTUREBLT) != 0;
        SelectObject(memory, previous);
        if (read) {
            std::uint32_t* first = out + std::size_t(top - y) * std::size_t(width);
            if (w == width) {
                BITMAPINFO info = TopDownInfo(width, h);
                read = GetDIBits(memory, bitmap, 0, UINT(h), first, &info, DIB_RGB_COLORS) == h;
            } else {
                // A narrower part: read into its own rows, then place them.
                BITMAPINFO narrow = TopDownInfo(w, h);
                std::uint32_t* rows = first + (left - x);
                std::vector<std::uint32_t> band(std::size_t(w) * std::size_t(h));
                read = GetDIBits(memory, bitmap, 0, UINT(h), band.data(), &narrow,
                                 DIB_RGB_COLORS) == h;
                for (int r = 0; read && r < h; ++r)
                    std::memcpy(rows + std::size_t(r) * std::size_t(width),
                                band.data() + std::size_t(r) * std::size_t(w),
                                std::size_t(w) * sizeof(std::uint32_t));
            }
        }
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    if (read) {
        for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i)
            out[i] &= 0x00FFFFFFu;
    }
    return read;
}

}  // namespace backend::win32
