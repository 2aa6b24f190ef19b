// A rectangle cut by a few others into the parts they cover and the parts none covers, in
// horizontal bands from top to bottom and left to right within a band. Every pixel of the area
// lies in exactly one part. No allocation: at most kMaxCovers covering rectangles.
#pragma once

#include <algorithm>
#include <array>

#include "gfx/IntRect.h"

namespace gfx {

inline constexpr int kMaxCovers = 8;

// Calls fn(part, covered) for each part of `area`; `covers` holds n <= kMaxCovers rectangles.
template <typename Fn>
void ForEachCoverPart(const IntRect& area, const IntRect* covers, int n, Fn&& fn) {
    if (area.empty()) return;
    // The covers that meet the area, cut to it: most often none, and the area is one part.
    struct Span {
        int left, top, right, bottom;  // no initialisers: only the first nm are ever read
    };
    std::array<Span, kMaxCovers> meet;
    int nm = 0;
    for (int i = 0; i < std::min(n, kMaxCovers); ++i) {
        const IntRect c = covers[i].intersected(area);
        if (!c.empty()) meet[nm++] = {c.left, c.top, c.right, c.bottom};
    }
    if (nm == 0) {
        fn(area, false);
        return;
    }
    std::array<int, 2 * kMaxCovers + 2> ys;
    int ny = 0;
    ys[ny++] = area.top;
    ys[ny++] = area.bottom;
    for (int i = 0; i < nm; ++i) {
        ys[ny++] = meet[i].top;
        ys[ny++] = meet[i].bottom;
    }
    std::sort(ys.begin(), ys.begin() + ny);
    ny = int(std::unique(ys.begin(), ys.begin() + ny) - ys.begin());
    // By left edge, so that each band takes its spans in order.
    std::sort(meet.begin(), meet.begin() + nm,
              [](const Span& a, const Span& c) { return a.left < c.left; });

    for (int b = 0; b + 1 < ny; ++b) {
        const int y0 = ys[b], y1 = ys[b + 1];
        int x = area.left;
        for (int i = 0; i < nm;) {
            if (meet[i].top > y0 || meet[i].bottom < y1) {
                ++i;
                continue;
            }
            // Spans of the band from here that touch or overlap, merged.
            const int left = std::max(x, meet[i].left);
            int right = meet[i].right;
            for (++i; i < nm; ++i) {
                if (meet[i].top > y0 || meet[i].bottom < y1) continue;
                if (meet[i].left > right) break;
                right = std::max(right, meet[i].right);
            }
            if (right <= x) continue;
            if (x < left) fn(IntRect{x, y0, left, y1}, false);
            fn(IntRect{left, y0, right, y1}, true);
            x = right;
        }
        if (x < area.right) fn(IntRect{x, y0, area.right, y1}, false);
    }
}

}  // namespace gfx
