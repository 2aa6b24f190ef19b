// A rendering before quantisation: per pixel the mean colour of the samples that met the picture's
// subject and the fraction of samples that did.
#pragma once

#include <vector>

#include "Rgb.h"

namespace artgen {

class CoverageImage {
public:
    CoverageImage(int width, int height)
        : m_width(width),
          m_height(height),
          m_colour(std::size_t(width) * height),
          m_coverage(std::size_t(width) * height, 0.0f) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const Rgb& Colour(int x, int y) const { return m_colour[Index(x, y)]; }
    float Coverage(int x, int y) const { return m_coverage[Index(x, y)]; }
    void Set(int x, int y, const Rgb& colour, float coverage) {
        m_colour[Index(x, y)] = colour;
        m_coverage[Index(x, y)] = coverage;
    }

private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * m_width + x; }

    int m_width;
    int m_height;
    std::vector<Rgb> m_colour;
    std::vector<float> m_coverage;
};

}  // namespace artgen
