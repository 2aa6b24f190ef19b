#include "VectorCanvas.h"

#include "Vec3.h"

namespace artgen {

VectorCanvas::VectorCanvas(int width, int height, int samplesPerAxis)
    : m_width(width),
      m_height(height),
      m_samples(samplesPerAxis),
      m_colour(std::size_t(width) * height * samplesPerAxis * samplesPerAxis),
      m_painted(m_colour.size(), false) {}

void VectorCanvas::Draw(const Shape& shape, const Paint& fill, float outline,
                        const Rgb& outlineColour) {
    const int sw = m_width * m_samples, sh = m_height * m_samples;
    for (int sy = 0; sy < sh; ++sy) {
        for (int sx = 0; sx < sw; ++sx) {
            const Vec2 p =
                Vec2{(float(sx) + 0.5f) / float(m_samples), (float(sy) + 0.5f) / float(m_samples)} -
                m_offset;
            const float d = shape(p);
            const std::size_t i = std::size_t(sy) * sw + sx;
            if (d <= 0.0f) {
                m_colour[i] = fill(p);
                m_painted[i] = true;
            } else if (d < outline) {
                m_colour[i] = outlineColour;
                m_painted[i] = true;
            }
        }
    }
}

CoverageImage VectorCanvas::Resolve() const {
    CoverageImage image(m_width, m_height);
    const int sw = m_width * m_samples;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            Rgb sum;
            int painted = 0;
            for (int j = 0; j < m_samples; ++j) {
                for (int i = 0; i < m_samples; ++i) {
                    const std::size_t k = std::size_t(y * m_samples + j) * sw + x * m_samples + i;
                    if (!m_painted[k]) continue;
                    sum += m_colour[k];
                    ++painted;
                }
            }
            const float n = float(m_samples * m_samples);
            image.Set(x, y, painted ? sum * (1.0f / float(painted)) : Rgb{}, float(painted) / n);
        }
    }
    return image;
}

Paint Solid(const Rgb& colour) {
    return [colour](const Vec2&) { return colour; };
}

Paint Shaded(const Rgb& colour, const Vec2& topLeft, const Vec2& bottomRight) {
    return [=](const Vec2& p) {
        const float u = (p.x - topLeft.x) / (bottomRight.x - topLeft.x);
        const float v = (p.y - topLeft.y) / (bottomRight.y - topLeft.y);
        const float t = Clamp01((u + v) * 0.5f);
        const Rgb light = MixRgb(colour, Rgb{1, 1, 1}, 0.35f);
        const Rgb dark = colour * 0.72f;
        return t < 0.35f ? MixRgb(light, colour, t / 0.35f)
                         : MixRgb(colour, dark, (t - 0.35f) / 0.65f);
    };
}

}  // namespace artgen
