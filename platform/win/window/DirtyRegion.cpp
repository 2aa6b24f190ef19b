// Disjoint dirty rectangles: a new rectangle is cut into the pieces that no kept rectangle covers
// (a kept rectangle it covers goes), and a set grown past its bound becomes the bounds of the
// drawn pixels in each grid tile, neighbours joined where that wastes little.
#include "platform/win/window/DirtyRegion.h"

#include <algorithm>
#include <cstdint>

namespace win {

namespace {

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Floor division, so that tiles left of or above the origin number correctly.
int TileOf(int v, int tile) { return v >= 0 ? v / tile : -((-v + tile - 1) / tile); }

}  // namespace

void DirtyRegion::Add(const RECT& r) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    // Most rectangles overlap no kept one: find the first that does with a plain scan. The kept
    // rectangles before it neither cover the new one nor cut it, so carving starts there.
    std::size_t first = 0;
    while (first < m_rects.size() && !Overlap(r, m_rects[first])) ++first;
    if (first == m_rects.size()) {
        m_rects.push_back(r);
        LimitSize();
        return;
    }
    // Inside a kept rectangle (and not equal to it, which would take its place): nothing new.
    if (Contains(m_rects[first], r) && !Contains(r, m_rects[first])) return;
    m_pieces.clear();
    m_pieces.push_back(r);
    // Each kept rectangle carves its overlap out of the pieces still to add.
    for (std::size_t k = first; k < m_rects.size() && !m_pieces.empty();) {
        const RECT d = m_rects[k];
        if (!Overlap(r, d)) {
            ++k;  // nor does it overlap any piece of r
            continue;
        }
        if (Contains(r, d)) {
            // Covered by the new rectangle: drop it, the new one takes its pixels.
            m_rects[k] = m_rects.back();
            m_rects.pop_back();
            continue;
        }
        for (std::size_t p = 0; p < m_pieces.size();) {
            const RECT piece = m_pieces[p];
            if (!Overlap(piece, d)) {
                ++p;
                continue;
            }
            m_pieces[p] = m_pieces.back();
            m_pieces.pop_back();
            const RECT i{std::max(piece.left, d.left), std::max(piece.top, d.top),
                         std::min(piece.right, d.right), std::min(piece.bottom, d.bottom)};
            if (piece.top < i.top) m_pieces.push_back({piece.left, piece.top, piece.right, i.top});
            if (i.bottom < piece.bottom)
                m_pieces.push_back({piece.left, i.bottom, piece.right, piece.bottom});
            if (piece.left < i.left) m_pieces.push_back({piece.left, i.top, i.left, i.bottom});
            if (i.right < piece.right) m_pieces.push_back({i.right, i.top, piece.right, i.bottom});
            // Slot p now holds a piece not yet tested against d (or a new one, which lies
            // outside it): test it next.
        }
        ++k;
    }
    m_rects.insert(m_rects.end(), m_pieces.begin(), m_pieces.end());
    LimitSize();
}

void DirtyRegion::LimitSize() {
    if (m_rects.size() > m_limit) {
        Coarsen();
        // A coarse set may itself hold more than kMaxRects runs: coarsen again only once it
        // has doubled, so that each further rectangle does not redo the grid.
        m_limit = std::max(kMaxRects, 2 * m_rects.size());
    }
}

void DirtyRegion::Coarsen() {
    RECT all = m_rects[0];
    for (const RECT& d : m_rects) {
        all.left = std::min(all.left, d.left);
        all.top = std::min(all.top, d.top);
        all.right = std::max(all.right, d.right);
        all.bottom = std::max(all.bottom, d.bottom);
    }
    const int tx0 = TileOf(all.left, kTile), ty0 = TileOf(all.top, kTile);
    const int columns = TileOf(all.right - 1, kTile) - tx0 + 1;
    const int rows = TileOf(all.bottom - 1, kTile) - ty0 + 1;
    // Per tile, the bounds of the drawn pixels inside it (empty: untouched).
    m_tileBounds.assign(std::size_t(columns) * std::size_t(rows), RECT{0, 0, 0, 0});
    for (const RECT& d : m_rects) {
        for (int ty = TileOf(d.top, kTile); ty <= TileOf(d.bottom - 1, kTile); ++ty) {
            for (int tx = TileOf(d.left, kTile); tx <= TileOf(d.right - 1, kTile); ++tx) {
                const RECT tile{tx * kTile, ty * kTile, tx * kTile + kTile, ty * kTile + kTile};
                const RECT part{std::max(d.left, tile.left), std::max(d.top, tile.top),
                                std::min(d.right, tile.right), std::min(d.bottom, tile.bottom)};
                RECT& b = m_tileBounds[std::size_t(ty - ty0) * columns + (tx - tx0)];
                if (b.left >= b.right) {
                    b = part;
                } else {
                    b = {std::min(b.left, part.left), std::min(b.top, part.top),
                         std::max(b.right, part.right), std::max(b.bottom, part.bottom)};
                }
            }
        }
    }
    // Each touched tile gives the bounds of its drawn pixels; neighbours in a row join while the
    // joined rectangle wastes little (at most half as much again as the bounds it joins). Every
    // rectangle lies within its own stretch of tiles, so they stay disjoint.
    m_rects.clear();
    auto area = [](const RECT& r) { return std::int64_t(r.right - r.left) * (r.bottom - r.top); };
    for (int row = 0; row < rows; ++row) {
        const RECT* line = &m_tileBounds[std::size_t(row) * columns];
        bool open = false;
        RECT run{};
        std::int64_t parts = 0;
        for (int c = 0; c < columns; ++c) {
            const RECT& b = line[c];
            if (b.left >= b.right) {
                if (open) m_rects.push_back(run);
                open = false;
                continue;
            }
            if (open) {
                const RECT joined{run.left, std::min(run.top, b.top), b.right,
                                  std::max(run.bottom, b.bottom)};
                if (2 * area(joined) <= 3 * (parts + area(b))) {
                    run = joined;
                    parts += area(b);
                    continue;
                }
                m_rects.push_back(run);
            }
            run = b;
            parts = area(b);
            open = true;
        }
        if (open) m_rects.push_back(run);
    }
}

}  // namespace win
