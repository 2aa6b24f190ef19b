// Table lookup per pixel, row by row.
#include "gfx/IndexedToRgb.h"

#include <algorithm>

namespace gfx {

void ConvertIndexedToRgb32(const Surface& src, int x, int y, int w, int h,
                           const std::uint32_t lut[256], std::uint32_t* dst, int dstStrideBytes) {
    if (src.format() != PixelFormat::Indexed8 || dst == nullptr) return;
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(x) + w, src.width());
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(y) + h, src.height());
    if (x1 <= x0 || y1 <= y0) return;
    auto* base = reinterpret_cast<std::uint8_t*>(dst);
    const int n = int(x1 - x0);
    for (std::int64_t row = y0; row < y1; ++row) {
        const std::uint8_t* in = src.Row8(int(row)) + x0;
        auto* out =
            reinterpret_cast<std::uint32_t*>(base + (row - y) * std::int64_t(dstStrideBytes)) +
            (x0 - x);
        for (int i = 0; i < n; ++i) out[i] = lut[in[i]];
    }
}

}  // namespace gfx
