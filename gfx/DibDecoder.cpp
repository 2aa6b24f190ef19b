// 8-bit DIB decoding. The RLE8 decoder treats its input as hostile: it keeps the position within
// the picture (x never passes the width, y stops at the height) and checks the length of every
// code before reading it.
#include "gfx/DibDecoder.h"

#include <algorithm>

namespace gfx {

namespace {

// Where decoded pixels go: the requested scan lines of the picture, clipped to the surface.
class ScanWriter {
public:
    ScanWriter(Surface& dst, int pictureHeight, std::int64_t firstScan, std::int64_t endScan,
               const std::uint32_t* lut)
        : m_dst(dst), m_height(pictureHeight), m_first(firstScan), m_end(endScan), m_lut(lut) {}

    // Row of the surface that shows scan line `scan`, or -1 when it is not written.
    int RowOf(std::int64_t scan) const {
        if (scan < m_first || scan >= m_end) return -1;
        const std::int64_t row = std::int64_t(m_height) - 1 - scan;
        return row >= 0 && row < m_dst.height() ? int(row) : -1;
    }

    // Writes `count` source bytes at (x, scan); x + count never passes the picture's width.
    void Put(std::int64_t scan, int x, const std::uint8_t* values, int count) {
        const int row = RowOf(scan);
        if (row < 0 || x >= m_dst.width()) return;
        count = std::min(count, m_dst.width() - x);
        if (m_dst.format() == PixelFormat::Rgb32) {
            std::uint32_t* out = m_dst.Row32(row) + x;
            for (int i = 0; i < count; ++i) out[i] = m_lut[values[i]];
        } else {
            std::uint8_t* out = m_dst.Row8(row) + x;
            for (int i = 0; i < count; ++i) out[i] = std::uint8_t(m_lut[values[i]]);
        }
    }

    void Fill(std::int64_t scan, int x, std::uint8_t value, int count) {
        const int row = RowOf(scan);
        if (row < 0 || x >= m_dst.width()) return;
        count = std::min(count, m_dst.width() - x);
        if (m_dst.format() == PixelFormat::Rgb32)
            std::fill_n(m_dst.Row32(row) + x, count, m_lut[value]);
        else
            std::fill_n(m_dst.Row8(row) + x, count, std::uint8_t(m_lut[value]));
    }

    void ClearRequested() {
        for (std::int64_t scan = m_first; scan < m_end; ++scan) {
            const int row = RowOf(scan);
            if (row < 0) continue;
            if (m_dst.format() == PixelFormat::Rgb32)
                std::fill_n(m_dst.Row32(row), m_dst.width(), 0u);
            else
                std::fill_n(m_dst.Row8(row), m_dst.width(), std::uint8_t(0));
        }
    }

private:
    Surface& m_dst;
    int m_height;
    std::int64_t m_first, m_end;
    const std::uint32_t* m_lut;
};

int DecodeRgb(ScanWriter& out, int width, std::int64_t first, std::int64_t end,
              const std::uint8_t* bits, std::size_t available) {
    const std::uint64_t rowBytes = DibRowBytes(width);
    int done = 0;
    for (std::int64_t scan = first; scan < end; ++scan) {
        const std::uint64_t offset = std::uint64_t(scan - first) * rowBytes;
        // The last row needs its pixels, not its padding.
        if (offset > available || available - offset < std::uint64_t(width)) break;
        out.Put(scan, 0, bits + offset, width);
        ++done;
    }
    return done;
}

int DecodeRle8(ScanWriter& out, int width, int height, std::int64_t first, std::int64_t end,
               const std::uint8_t* bits, std::size_t available) {
    out.ClearRequested();
    std::size_t p = 0;
    int x = 0;
    std::int64_t y = 0;
    bool finished = false;
    // x is kept at most `width`: once there, every further pixel of the row is clipped.
    auto advance = [&](int n) { x = int(std::min<std::int64_t>(std::int64_t(x) + n, width)); };
    while (!finished) {
        if (available - p < 2) break;
        const int count = bits[p];
        const std::uint8_t value = bits[p + 1];
        p += 2;
        if (count > 0) {
            out.Fill(y, x, value, std::min(count, width - x));
            advance(count);
            continue;
        }
        switch (value) {
            case 0:  // end of line
                x = 0;
                if (++y >= height) finished = true;
                break;
            case 1:  // end of bitmap
                finished = true;
                break;
            case 2:  // delta: move right and up
                if (available - p < 2)
                    return int(std::max<std::int64_t>(0, std::min(y, end) - first));
                advance(bits[p]);
                y += bits[p + 1];
                p += 2;
                if (y >= height) finished = true;
                break;
            default: {  // absolute run of `value` bytes, padded to a 16-bit boundary
                const int run = value;
                const std::size_t have = std::min<std::size_t>(std::size_t(run), available - p);
                out.Put(y, x, bits + p, std::min(int(have), width - x));
                advance(run);
                if (have < std::size_t(run)) {
                    p = available;
                    break;
                }
                p += std::size_t(run) + (std::size_t(run) & 1u);
                if (p > available) p = available;
                break;
            }
        }
    }
    if (finished) return int(end - first);
    // The data ran out inside scan line y: the lines below it are complete.
    return int(std::max<std::int64_t>(0, std::min(y, end) - first));
}

}  // namespace

std::uint64_t DibRowBytes(std::int64_t width) {
    if (width <= 0) return 0;
    return (std::uint64_t(width) + 3u) & ~std::uint64_t(3);
}

int DecodeDib(Surface& dst, const DibHeader& header, unsigned start, unsigned lines,
              const void* bits, std::size_t available, const std::uint32_t lut[256]) {
    if (header.bitCount != 8 || header.width <= 0 || header.height <= 0 || bits == nullptr)
        return 0;
    if (header.compression != kDibRgb && header.compression != kDibRle8) return 0;
    const int width = header.width;
    const int height = header.height;
    const std::int64_t first = start;
    const std::int64_t end = std::min<std::int64_t>(std::int64_t(start) + lines, height);
    if (first >= end) return 0;
    ScanWriter out(dst, height, first, end, lut);
    const auto* data = static_cast<const std::uint8_t*>(bits);
    if (header.compression == kDibRgb) return DecodeRgb(out, width, first, end, data, available);
    return DecodeRle8(out, width, height, first, end, data, available);
}

}  // namespace gfx
