// The part of a native window drawn since it was last presented: a bounded set of disjoint
// rectangles that covers every drawn pixel and, while the set is small, nothing else. Internal to
// platform/win.
#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

namespace win {

class DirtyRegion {
public:
    // Up to this many rectangles are kept exactly; beyond it the region is coarsened to the
    // bounds of what was drawn in each grid tile.
    static constexpr std::size_t kMaxRects = 256;
    static constexpr int kTile = 64;

    // Adds `r` (empty rectangles are ignored): only its pixels not covered yet are added.
    void Add(const RECT& r);
    void Clear() {
        m_rects.clear();
        m_limit = kMaxRects;
    }
    bool empty() const { return m_rects.empty(); }
    std::size_t size() const { return m_rects.size(); }
    std::vector<RECT>::const_iterator begin() const { return m_rects.begin(); }
    std::vector<RECT>::const_iterator end() const { return m_rects.end(); }

private:
    // Coarsens the set once it has grown past its bound.
    void LimitSize();
    void Coarsen();

    std::vector<RECT> m_rects;
    std::size_t m_limit = kMaxRects;
    // Scratch space kept between calls, so that a frame allocates nothing once warmed up.
    std::vector<RECT> m_pieces;
    std::vector<RECT> m_tileBounds;
};

}  // namespace win
