// A rectangle of pixels with exclusive right and bottom edges, used by the raster layer so that
// it needs none of the platform's rectangle functions.
#pragma once

#include <algorithm>

namespace gfx {

struct IntRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }

    // The common part; an empty rectangle when they share no pixel.
    IntRect intersected(const IntRect& o) const {
        IntRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                  std::min(bottom, o.bottom)};
        return r.empty() ? IntRect{} : r;
    }
    IntRect translated(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }

    static IntRect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

}  // namespace gfx
