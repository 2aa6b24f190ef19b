// CPoint: a position (POINT) with offset arithmetic against points and sizes.
#pragma once

#include "platform/afx/CSize.h"
#include "platform/win/WinTypes.h"

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x, int y) : POINT{LONG(x), LONG(y)} {}
    constexpr CPoint(POINT pt) : POINT{pt} {}
    constexpr explicit CPoint(SIZE size) : POINT{size.cx, size.cy} {}

    constexpr void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    constexpr void Offset(SIZE size) { Offset(size.cx, size.cy); }

    constexpr bool operator==(POINT other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(POINT other) const { return !(*this == other); }
    constexpr CPoint& operator+=(SIZE size) {
        Offset(size.cx, size.cy);
        return *this;
    }
    constexpr CPoint& operator-=(SIZE size) {
        Offset(-size.cx, -size.cy);
        return *this;
    }
    constexpr CPoint& operator+=(POINT pt) {
        Offset(pt.x, pt.y);
        return *this;
    }
    constexpr CPoint& operator-=(POINT pt) {
        Offset(-pt.x, -pt.y);
        return *this;
    }
    constexpr CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    constexpr CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    constexpr CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    // The difference of two points is the displacement between them.
    constexpr CSize operator-(POINT pt) const { return CSize(x - pt.x, y - pt.y); }
    constexpr CPoint operator-() const { return CPoint(-x, -y); }
};
