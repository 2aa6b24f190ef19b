// CSize: a width and height (SIZE) with arithmetic.
#pragma once

#include "platform/win/WinTypes.h"

class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int cx, int cy) : SIZE{LONG(cx), LONG(cy)} {}
    constexpr CSize(SIZE size) : SIZE{size} {}
    constexpr explicit CSize(POINT pt) : SIZE{pt.x, pt.y} {}

    constexpr bool operator==(SIZE other) const { return cx == other.cx && cy == other.cy; }
    constexpr bool operator!=(SIZE other) const { return !(*this == other); }
    constexpr CSize& operator+=(SIZE other) {
        cx += other.cx;
        cy += other.cy;
        return *this;
    }
    constexpr CSize& operator-=(SIZE other) {
        cx -= other.cx;
        cy -= other.cy;
        return *this;
    }
    constexpr CSize operator+(SIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
    constexpr CSize operator-(SIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
    constexpr CSize operator-() const { return CSize(-cx, -cy); }
};
