// A small rounded stroke font of capital letters for the logo's lettering: each glyph is a few
// polylines in a cell one unit high, drawn as thick round-ended strokes.
#pragma once

#include <string_view>
#include <vector>

#include "Shape2D.h"

namespace artgen {

struct Glyph {
    float advance;                           // cell width in units of the cap height
    std::vector<std::vector<Vec2>> strokes;  // polylines; x to the right, y up, baseline at 0
};

// The glyph of capital `letter`; throws for letters the lettering does not use.
const Glyph& GlyphOf(char letter);

// Where a line of text runs: the pen starts at `origin` (the left end of the baseline), glyph x
// runs along `along` and glyph y along `up`, both in pixels per unit of cap height.
struct TextFrame {
    Vec2 origin;
    Vec2 along;
    Vec2 up;
};

// Distance from p to the strokes of `text`, each stroke `halfWidth` pixels either side of its line.
float TextDistance(std::string_view text, const TextFrame& frame, float spacing, float halfWidth,
                   const Vec2& p);

// Length of `text` in units of cap height, letter spacing included.
float TextLength(std::string_view text, float spacing);

}  // namespace artgen
