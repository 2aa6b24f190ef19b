#include "StrokeFont.h"

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace artgen {

namespace {

// Points along an elliptical arc; angles in degrees, counter-clockwise from +x, y up.
std::vector<Vec2> ArcPoints(Vec2 centre, float rx, float ry, float fromDeg, float toDeg) {
    std::vector<Vec2> points;
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = (fromDeg + (toDeg - fromDeg) * float(i) / kSteps) * 3.14159265f / 180.0f;
        points.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return points;
}

// A bowl of B, R or P: from the stem at height y0 out and round to the stem at y1 (y0 > y1).
std::vector<Vec2> Bowl(float y0, float y1, float reach) {
    const float r = (y0 - y1) * 0.5f;
    std::vector<Vec2> points{{0, y0}};
    for (const Vec2& q : ArcPoints({reach - r, y1 + r}, r, r, 90, -90)) points.push_back(q);
    points.push_back({0, y1});
    return points;
}

std::map<char, Glyph> BuildGlyphs() {
    std::map<char, Glyph> g;
    g['A'] = {0.74f, {{{0, 0}, {0.37f, 1}, {0.74f, 0}}, {{0.15f, 0.36f}, {0.59f, 0.36f}}}};
    g['B'] = {0.70f, {{{0, 0}, {0, 1}}, Bowl(1, 0.52f, 0.62f), Bowl(0.52f, 0, 0.70f)}};
    g['C'] = {0.76f, {ArcPoints({0.40f, 0.5f}, 0.40f, 0.5f, 50, 310)}};
    g['K'] = {0.70f,
              {{{0, 0}, {0, 1}}, {{0.68f, 1}, {0.02f, 0.36f}}, {{0.24f, 0.56f}, {0.70f, 0}}}};
    g['N'] = {0.70f, {{{0, 0}, {0, 1}, {0.70f, 0}, {0.70f, 1}}}};
    g['R'] = {0.70f, {{{0, 0}, {0, 1}}, Bowl(1, 0.48f, 0.66f), {{0.30f, 0.48f}, {0.70f, 0}}}};
    g['W'] = {0.98f, {{{0, 1}, {0.22f, 0}, {0.49f, 0.72f}, {0.76f, 0}, {0.98f, 1}}}};
    g['Y'] = {0.74f, {{{0, 1}, {0.37f, 0.48f}, {0.74f, 1}}, {{0.37f, 0.48f}, {0.37f, 0}}}};
    return g;
}

}  // namespace

const Glyph& GlyphOf(char letter) {
    static const std::map<char, Glyph> glyphs = BuildGlyphs();
    const auto it = glyphs.find(letter);
    if (it == glyphs.end()) throw std::logic_error(std::string("no glyph for ") + letter);
    return it->second;
}

float TextLength(std::string_view text, float spacing) {
    float length = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        length += GlyphOf(text[i]).advance + (i ? spacing : 0);
    return length;
}

float TextDistance(std::string_view text, const TextFrame& frame, float spacing, float halfWidth,
                   const Vec2& p) {
    float best = std::numeric_limits<float>::max();
    float pen = 0;
    for (char letter : text) {
        const Glyph& glyph = GlyphOf(letter);
        for (const auto& stroke : glyph.strokes) {
            for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
                const auto place = [&](const Vec2& q) {
                    return frame.origin + frame.along * (pen + q.x) + frame.up * q.y;
                };
                best = std::min(
                    best, shape::Capsule(p, place(stroke[i]), place(stroke[i + 1]), halfWidth));
            }
        }
        pen += glyph.advance + spacing;
    }
    return best;
}

}  // namespace artgen
