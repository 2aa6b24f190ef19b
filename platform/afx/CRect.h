// CRect: a rectangle (RECT) with exclusive right and bottom edges. It converts to LPRECT and
// LPCRECT, so it passes wherever the platform expects a rectangle pointer; the set operations
// forward to the platform's rectangle functions.
#pragma once

#include "platform/afx/CPoint.h"
#include "platform/afx/CSize.h"
#include "platform/win/WinRect.h"
#include "platform/win/WinTypes.h"

class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{LONG(l), LONG(t), LONG(r), LONG(b)} {}
    constexpr CRect(const RECT& rect) : RECT{rect} {}
    // A null pointer gives the null rectangle.
    constexpr CRect(LPCRECT rect) : RECT{rect ? *rect : RECT{0, 0, 0, 0}} {}
    constexpr CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    constexpr BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }
    BOOL EqualRect(LPCRECT other) const { return ::EqualRect(this, other); }

    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRect(POINT topLeft, POINT bottomRight) {
        ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT src) { ::CopyRect(this, src); }

    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE size) { ::InflateRect(this, size.cx, size.cy); }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(SIZE size) { ::InflateRect(this, -size.cx, -size.cy); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT pt) { ::OffsetRect(this, pt.x, pt.y); }
    void OffsetRect(SIZE size) { ::OffsetRect(this, size.cx, size.cy); }

    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }

    CRect& operator=(const RECT& rect) {
        ::CopyRect(this, &rect);
        return *this;
    }
    bool operator==(const RECT& other) const { return ::EqualRect(this, &other) != FALSE; }
    // An exact match for two CRects, which C++20 would otherwise find ambiguous with the
    // reversed comparison.
    bool operator==(const CRect& other) const { return ::EqualRect(this, &other) != FALSE; }
    bool operator!=(const RECT& other) const { return !(*this == other); }

    // Adding or subtracting a point or size moves the rectangle.
    CRect& operator+=(POINT pt) {
        OffsetRect(pt.x, pt.y);
        return *this;
    }
    CRect& operator+=(SIZE size) {
        OffsetRect(size.cx, size.cy);
        return *this;
    }
    CRect& operator-=(POINT pt) {
        OffsetRect(-pt.x, -pt.y);
        return *this;
    }
    CRect& operator-=(SIZE size) {
        OffsetRect(-size.cx, -size.cy);
        return *this;
    }
    CRect operator+(POINT pt) const {
        CRect r(*this);
        r += pt;
        return r;
    }
    CRect operator-(POINT pt) const {
        CRect r(*this);
        r -= pt;
        return r;
    }

    // & is the intersection and | the union, as the set functions compute them.
    CRect& operator&=(const RECT& other) {
        ::IntersectRect(this, this, &other);
        return *this;
    }
    CRect& operator|=(const RECT& other) {
        ::UnionRect(this, this, &other);
        return *this;
    }
    CRect operator&(const RECT& other) const {
        CRect r;
        ::IntersectRect(&r, this, &other);
        return r;
    }
    CRect operator|(const RECT& other) const {
        CRect r;
        ::UnionRect(&r, this, &other);
        return r;
    }
};
