// Signed distance functions of the shapes the craft are built from. Distances are negative
// inside; all shapes of revolution stand on the vertical (y) axis.
#pragma once

#include <cmath>

#include "Vec3.h"

namespace artgen::sdf {

inline float Sphere(const Vec3& p, const Vec3& centre, float radius) {
    return Length(p - centre) - radius;
}

// A bound rather than an exact distance, close enough for the marcher, which steps cautiously.
inline float Ellipsoid(const Vec3& p, const Vec3& centre, const Vec3& radii) {
    const Vec3 q = p - centre;
    const Vec3 a{q.x / radii.x, q.y / radii.y, q.z / radii.z};
    const Vec3 b{q.x / (radii.x * radii.x), q.y / (radii.y * radii.y), q.z / (radii.z * radii.z)};
    const float k0 = Length(a), k1 = Length(b);
    return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, std::min(radii.y, radii.z));
}

// A ring lying in the horizontal plane at height y.
inline float Torus(const Vec3& p, float y, float ringRadius, float tubeRadius) {
    const float r = std::sqrt(p.x * p.x + p.z * p.z) - ringRadius;
    const float h = p.y - y;
    return std::sqrt(r * r + h * h) - tubeRadius;
}

inline float Capsule(const Vec3& p, const Vec3& a, const Vec3& b, float radius) {
    const Vec3 pa = p - a, ba = b - a;
    const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Length(pa - ba * h) - radius;
}

// A vertical cylinder centred at height y, with its edges rounded by `rounding`.
inline float RoundCylinder(const Vec3& p, float y, float radius, float halfHeight, float rounding) {
    const float dr = std::sqrt(p.x * p.x + p.z * p.z) - (radius - rounding);
    const float dy = std::fabs(p.y - y) - (halfHeight - rounding);
    const float outside = std::sqrt(std::max(dr, 0.0f) * std::max(dr, 0.0f) +
                                    std::max(dy, 0.0f) * std::max(dy, 0.0f));
    return std::min(std::max(dr, dy), 0.0f) + outside - rounding;
}

// A cone frustum around the vertical axis from radius r0 at height y0 to r1 at y1 (y0 < y1).
inline float Frustum(const Vec3& p, float y0, float r0, float y1, float r1) {
    const float qx = std::sqrt(p.x * p.x + p.z * p.z), qy = p.y;
    const float halfH = (y1 - y0) * 0.5f, midY = (y0 + y1) * 0.5f;
    // The exact 2D distance to a trapezoid in the (radius, height) half-plane.
    const float ky = qy - midY;
    const float cax = qx - std::min(qx, ky < 0 ? r0 : r1);
    const float cay = std::fabs(ky) - halfH;
    const float k2x = r1 - r0, k2y = 2 * halfH;
    const float t = Clamp01(((r1 - qx) * k2x + (halfH - ky) * k2y) / (k2x * k2x + k2y * k2y));
    const float cbx = qx - r1 + k2x * t, cby = ky - halfH + k2y * t;
    const float s = (cbx < 0 && cay < 0) ? -1.0f : 1.0f;
    return s * std::sqrt(std::min(cax * cax + cay * cay, cbx * cbx + cby * cby));
}

inline float Box(const Vec3& p, const Vec3& centre, const Vec3& half) {
    const Vec3 q{std::fabs(p.x - centre.x) - half.x, std::fabs(p.y - centre.y) - half.y,
                 std::fabs(p.z - centre.z) - half.z};
    const Vec3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
}

// Polynomial smooth union: joins two shapes with a fillet of size k.
inline float SmoothUnion(float a, float b, float k) {
    const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Mix(b, a, h) - k * h * (1.0f - h);
}

// Folds p into the first of `count` equal sectors around the vertical axis, so that a feature
// modelled once on the +x side repeats all the way round.
inline Vec3 RepeatAround(const Vec3& p, int count) {
    const float sector = 2 * kPi / float(count);
    const float angle = std::atan2(p.z, p.x);
    const float local = angle - sector * std::round(angle / sector);
    const float r = std::sqrt(p.x * p.x + p.z * p.z);
    return {r * std::cos(local), p.y, r * std::sin(local)};
}

// Angle of p about the vertical axis, 0 on +x, increasing towards +z.
inline float Azimuth(const Vec3& p) { return std::atan2(p.z, p.x); }

// Distance, in sectors, from p's azimuth to the nearest sector centre: 0 at a centre, 0.5 midway.
inline float SectorOffset(const Vec3& p, int count) {
    const float s = Azimuth(p) / (2 * kPi) * float(count);
    return std::fabs(s - std::round(s));
}

}  // namespace artgen::sdf
