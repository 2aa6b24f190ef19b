// Shapes are drawn row by row from spans: each row of a filled rounded rectangle is one run of
// pixels, and an outline is the outer shape's run less the inner shape's run.
#include "gfx/Shapes.h"

#include <algorithm>
#include <cmath>

#include "gfx/Blit.h"

namespace gfx {

namespace {

// A filled rounded rectangle as runs of pixels per row.
class RoundedShape {
public:
    RoundedShape(const IntRect& rect, int ellipseWidth, int ellipseHeight) : m_rect(rect) {
        ellipseWidth = std::min(ellipseWidth, rect.width());
        ellipseHeight = std::min(ellipseHeight, rect.height());
        if (ellipseWidth >= 2 && ellipseHeight >= 2) {
            m_a = ellipseWidth / 2.0;
            m_b = ellipseHeight / 2.0;
        }
    }

    bool empty() const { return m_rect.empty(); }

    // Columns [*left, *right) of row y; false when the row holds no pixel of the shape.
    bool Span(int y, int* left, int* right) const {
        if (empty() || y < m_rect.top || y >= m_rect.bottom) return false;
        *left = m_rect.left;
        *right = m_rect.right;
        if (m_a == 0.0) return true;
        const double centre = y + 0.5;
        double dy = 0.0;
        if (centre < m_rect.top + m_b)
            dy = m_rect.top + m_b - centre;
        else if (centre > m_rect.bottom - m_b)
            dy = centre - (m_rect.bottom - m_b);
        else
            return true;
        const double t = 1.0 - (dy / m_b) * (dy / m_b);
        if (t < 0.0) return false;
        // A pixel belongs to the shape when its centre lies inside the corner ellipse.
        const double dx = m_a * std::sqrt(t);
        *left = int(std::ceil(m_rect.left + m_a - dx - 0.5));
        *right = int(std::floor(m_rect.right - m_a + dx - 0.5)) + 1;
        return *left < *right;
    }

private:
    IntRect m_rect;
    double m_a = 0.0, m_b = 0.0;  // corner radii; 0 for square corners
};

void FillSpan(Surface& dst, int y, int left, int right, std::uint32_t value, const IntRect& clip) {
    if (left < right) FillRect(dst, IntRect{left, y, right, y + 1}, value, clip);
}

}  // namespace

IntRect DrawRoundRect(Surface& dst, const IntRect& requested, int ellipseWidth, int ellipseHeight,
                      const std::optional<Outline>& pen, const std::optional<std::uint32_t>& fill,
                      const IntRect& clip) {
    // Coordinates far outside any surface are pulled in so that widths and the pen arithmetic
    // below cannot overflow; no surface is that large, so nothing visible changes.
    static constexpr int kLimit = 1 << 28;
    auto limit = [](int v) { return std::clamp(v, -kLimit, kLimit); };
    const IntRect rect{limit(requested.left), limit(requested.top), limit(requested.right),
                       limit(requested.bottom)};
    ellipseWidth = std::clamp(ellipseWidth, 0, 2 * kLimit);
    ellipseHeight = std::clamp(ellipseHeight, 0, 2 * kLimit);
    if (rect.empty() || (!pen && !fill)) return {};
    const IntRect area = rect.intersected(clip).intersected(BoundsOf(dst));
    if (area.empty()) return {};
    const RoundedShape outer(rect, ellipseWidth, ellipseHeight);
    // The inner edge of the outline: the rectangle shrunk by the pen's width, with concentric
    // corners. Pen widths beyond half the rectangle leave nothing inside.
    const int w = pen ? std::clamp(pen->width, 1, 2 * kLimit) : 0;
    const std::int64_t innerW = std::int64_t(rect.width()) - 2 * std::int64_t(w);
    const std::int64_t innerH = std::int64_t(rect.height()) - 2 * std::int64_t(w);
    const IntRect innerRect = innerW > 0 && innerH > 0 ? IntRect{rect.left + w, rect.top + w,
                                                                 rect.right - w, rect.bottom - w}
                                                       : IntRect{};
    const RoundedShape inner(innerRect, ellipseWidth - 2 * w, ellipseHeight - 2 * w);

    for (int y = area.top; y < area.bottom; ++y) {
        int ol = 0, or_ = 0;
        if (!outer.Span(y, &ol, &or_)) continue;
        int il = 0, ir = 0;
        const bool hasInner = inner.Span(y, &il, &ir);
        if (fill) {
            if (!pen)
                FillSpan(dst, y, ol, or_, *fill, area);
            else if (hasInner)
                FillSpan(dst, y, il, ir, *fill, area);
        }
        if (pen) {
            if (hasInner) {
                FillSpan(dst, y, ol, il, pen->value, area);
                FillSpan(dst, y, ir, or_, pen->value, area);
            } else {
                FillSpan(dst, y, ol, or_, pen->value, area);
            }
        }
    }
    return area;
}

}  // namespace gfx
