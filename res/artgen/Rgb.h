// A float RGB colour, each channel 0..1: the artwork is shaded in it before quantisation.
#pragma once

#include <algorithm>
#include <cstdint>

namespace artgen {

struct Rgb {
    float r = 0, g = 0, b = 0;

    constexpr Rgb() = default;
    constexpr Rgb(float rv, float gv, float bv) : r(rv), g(gv), b(bv) {}
    static constexpr Rgb FromBytes(int r8, int g8, int b8) {
        return {float(r8) / 255.0f, float(g8) / 255.0f, float(b8) / 255.0f};
    }

    constexpr Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    constexpr Rgb operator-(const Rgb& o) const { return {r - o.r, g - o.g, b - o.b}; }
    constexpr Rgb operator*(const Rgb& o) const { return {r * o.r, g * o.g, b * o.b}; }
    constexpr Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
    Rgb& operator+=(const Rgb& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        return *this;
    }

    Rgb Clamped() const {
        return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f)};
    }
};

constexpr Rgb MixRgb(const Rgb& a, const Rgb& b, float t) { return a + (b - a) * t; }

// One colour-table entry as the bitmap formats store it.
struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb8&, const Rgb8&) = default;
};

inline Rgb8 ToRgb8(const Rgb& c) {
    const Rgb k = c.Clamped();
    return {std::uint8_t(k.r * 255.0f + 0.5f), std::uint8_t(k.g * 255.0f + 0.5f),
            std::uint8_t(k.b * 255.0f + 0.5f)};
}
constexpr Rgb ToRgb(const Rgb8& c) { return Rgb::FromBytes(c.r, c.g, c.b); }

}  // namespace artgen
