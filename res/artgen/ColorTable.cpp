#include "ColorTable.h"

#include <limits>

namespace artgen {

namespace {

// The "red mean" weighting: cheap, and much closer to perceived difference than plain RGB
// distance, which matters most in the dark steel and glass shades.
float Distance(const Rgb& a, const Rgb8& b) {
    const float r = a.r * 255.0f, g = a.g * 255.0f, bl = a.b * 255.0f;
    const float meanRed = (r + b.r) * 0.5f;
    const float dr = r - b.r, dg = g - b.g, db = bl - b.b;
    return (2.0f + meanRed / 256.0f) * dr * dr + 4.0f * dg * dg +
           (2.0f + (255.0f - meanRed) / 256.0f) * db * db;
}

}  // namespace

int ColorTable::Nearest(const Rgb& colour, int first, int last) const {
    const Rgb c = colour.Clamped();
    int best = first;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = first; i <= last; ++i) {
        const float d = Distance(c, m_entries[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace artgen
