// A rectangle cut by a few others into the parts they cover and the parts none covers, in
// horizontal bands from top to bottom and left to right within a band. Every pixel of the area
// lies in exactly one part. No allocation: at most kMaxCovers covering rectangles.
#pragma once

#include <algorithm>
#include <array>

#include "gfx/IntRect.h"

namespace gfx {

inline constexpr int kMaxCovers = 16;

// Calls fn(part, covered) for each part of `area`; `covers` holds n <= kMaxCovers rectangles.
template <typename Fn>
void ForEachCoverPart(const IntRect& area, const IntRect* covers, int n, Fn&& fn) {
    if (area.empty()) return;
    n = std::min(n, kMaxCovers);
    std::array<int, 2 * kMaxCovers + 2> ys;
    int ny = 0;
    ys[ny++] = area.top;
    ys[ny++] = area.bottom;
    for (int i = 0; i < n; ++i) {
        const IntRect c = covers[i].intersected(area);
        if (c.empty()) continue;
        ys[ny++] = c.top;
        ys[ny++] = c.bottom;
    }
    std::sort(ys.begin(), ys.begin() + ny);
    ny = int(std::unique(ys.begin(), ys.begin() + ny) - ys.begin());

    std::array<IntRect, kMaxCovers> spans;  // left and right of the covers crossing a band
    for (int b = 0; b + 1 < ny; ++b) {
        const int y0 = ys[b], y1 = ys[b + 1];
        int ns = 0;
        for (int i = 0; i < n; ++i) {
            const IntRect c = covers[i].intersected(area);
            if (!c.empty() && c.top <= y0 && c.bottom >= y1) spans[ns++] = c;
        }
        std::sort(spans.begin(), spans.begin() + ns,
                  [](const IntRect& a, const IntRect& c) { return a.left < c.left; });
        int x = area.left;
        for (int i = 0; i < ns;) {
            const int left = std::max(x, spans[i].left);
            int right = spans[i].right;
            for (++i; i < ns && spans[i].left <= right; ++i)
                right = std::max(right, spans[i].right);
            if (right <= x) continue;
            if (x < left) fn(IntRect{x, y0, left, y1}, false);
            fn(IntRect{left, y0, right, y1}, true);
            x = right;
        }
        if (x < area.right) fn(IntRect{x, y0, area.right, y1}, false);
    }
}

}  // namespace gfx
