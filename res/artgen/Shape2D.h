// Two-dimensional signed distance functions in pixel coordinates (y down), for the flat artwork.
#pragma once

#include <algorithm>
#include <cmath>

namespace artgen {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
};

constexpr float Dot2(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
inline float Length2(const Vec2& v) { return std::sqrt(Dot2(v, v)); }

namespace shape {

inline float Circle(const Vec2& p, const Vec2& centre, float radius) {
    return Length2(p - centre) - radius;
}

// An ellipse turned by `angle` radians (clockwise on screen); a close bound of the distance.
inline float Ellipse(const Vec2& p, const Vec2& centre, float rx, float ry, float angle = 0.0f) {
    const Vec2 d = p - centre;
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec2 q{c * d.x + s * d.y, -s * d.x + c * d.y};
    const float k0 = std::sqrt((q.x / rx) * (q.x / rx) + (q.y / ry) * (q.y / ry));
    const float k1 =
        std::sqrt((q.x / (rx * rx)) * (q.x / (rx * rx)) + (q.y / (ry * ry)) * (q.y / (ry * ry)));
    return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(rx, ry);
}

// A thick line from a to b with round ends.
inline float Capsule(const Vec2& p, const Vec2& a, const Vec2& b, float radius) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(Dot2(pa, ba) / Dot2(ba, ba), 0.0f, 1.0f);
    return Length2(pa - ba * h) - radius;
}

// A thick circular arc from angle a0 to a1 (radians, a0 < a1, measured clockwise on screen from
// +x).
inline float Arc(const Vec2& p, const Vec2& centre, float radius, float a0, float a1,
                 float thickness) {
    const Vec2 d = p - centre;
    float a = std::atan2(d.y, d.x);
    const float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
    constexpr float kTwoPi = 6.28318530718f;
    while (a - mid > kTwoPi * 0.5f) a -= kTwoPi;
    while (a - mid < -kTwoPi * 0.5f) a += kTwoPi;
    if (std::fabs(a - mid) <= half) return std::fabs(Length2(d) - radius) - thickness;
    const Vec2 e0 = centre + Vec2{std::cos(a0), std::sin(a0)} * radius;
    const Vec2 e1 = centre + Vec2{std::cos(a1), std::sin(a1)} * radius;
    return std::min(Length2(p - e0), Length2(p - e1)) - thickness;
}

}  // namespace shape
}  // namespace artgen
