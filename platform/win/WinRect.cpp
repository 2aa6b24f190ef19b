// The platform's rectangle functions over RECT, with exclusive right and bottom edges.
#include "platform/win/WinRect.h"

#include <algorithm>

namespace {

// Coordinates wrap on overflow as 32-bit two's complement values do on the platform, without the
// undefined behaviour of signed overflow.
LONG wrappingAdd(LONG a, int b) { return LONG(std::uint32_t(a) + std::uint32_t(b)); }

bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect) {
    if (!rect) return FALSE;
    *rect = RECT{0, 0, 0, 0};
    return TRUE;
}

BOOL CopyRect(RECT* dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
    // A missing rectangle covers no pixel.
    return !rect || isEmpty(*rect);
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT pt) {
    if (!rect) return FALSE;
    return pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left = wrappingAdd(rect->left, dx);
    rect->right = wrappingAdd(rect->right, dx);
    rect->top = wrappingAdd(rect->top, dy);
    rect->bottom = wrappingAdd(rect->bottom, dy);
    return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left = wrappingAdd(rect->left, -dx);
    rect->right = wrappingAdd(rect->right, dx);
    rect->top = wrappingAdd(rect->top, -dy);
    rect->bottom = wrappingAdd(rect->bottom, dy);
    return TRUE;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst) return FALSE;
    if (!a || !b) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // Computed into a local first, so dst may be the same object as a or b. An empty operand
    // always gives an empty overlap, so only the overlap needs testing.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (isEmpty(r)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst) return FALSE;
    const bool aEmpty = IsRectEmpty(a);
    const bool bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (aEmpty) {
        *dst = *b;
    } else if (bEmpty) {
        *dst = *a;
    } else {
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                    std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return TRUE;
}
