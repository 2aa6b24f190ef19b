// A supersampled canvas for flat, outlined artwork: shapes given as distance functions are painted
// one over another, each with its fill and a dark outline round it.
#pragma once

#include <functional>
#include <vector>

#include "CoverageImage.h"
#include "Rgb.h"
#include "Shape2D.h"

namespace artgen {

using Shape = std::function<float(const Vec2&)>;
using Paint = std::function<Rgb(const Vec2&)>;

class VectorCanvas {
public:
    VectorCanvas(int width, int height, int samplesPerAxis);

    // Paints `shape` with `fill`, then a band `outline` pixels wide just outside it in
    // `outlineColour` (none when outline is 0).
    void Draw(const Shape& shape, const Paint& fill, float outline, const Rgb& outlineColour);

    // Shapes drawn from now on appear moved by `offset` pixels.
    void SetOffset(const Vec2& offset) { m_offset = offset; }

    // Mean colour of the painted samples of each pixel and the share of samples painted.
    CoverageImage Resolve() const;

private:
    int m_width;
    int m_height;
    int m_samples;
    Vec2 m_offset;
    std::vector<Rgb> m_colour;
    std::vector<bool> m_painted;
};

// A flat colour.
Paint Solid(const Rgb& colour);
// A cartoon shading: lighter towards the top left of the shape's box, darker towards the bottom
// right.
Paint Shaded(const Rgb& colour, const Vec2& topLeft, const Vec2& bottomRight);

}  // namespace artgen
