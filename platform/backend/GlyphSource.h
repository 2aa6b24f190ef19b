// One font at one size as the text layer draws it: its metrics in whole pixels and grey-scale
// coverage bitmaps of its glyphs. FreeType gives them on Linux (platform/win/text), GDI's glyph
// outlines on Windows (backend/win32); the layout above is the same code on both.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace backend {

// A rendered glyph: `coverage` holds width x height bytes, 0 (none) to 255 (full), row by row.
// Its top-left pixel lies `left` right of the pen position and `top` rows above the baseline.
struct Glyph {
    int advance = 0;    // whole pixels the pen moves on
    int advance64 = 0;  // the same at the font's true size, unrounded: 1/64 pixels
    int left = 0, top = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
};

struct FontMetrics {
    int height = 0;  // ascent + descent: the cell of one line
    int ascent = 0;  // rows of the cell above the baseline
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int characterHeight = 0;  // the em size in pixels
    int underlineOffset = 0;  // rows below the first row under the baseline
    int underlineThickness = 1;
    int strikeoutOffset = 0;  // rows above the baseline of the stroke's top row
    int strikeoutThickness = 1;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual const FontMetrics& Metrics() const = 0;
    virtual const std::string& FamilyName() const = 0;
    // The font's glyph for a code point; the missing-glyph shape's index when it has none.
    virtual unsigned GlyphIndex(char32_t codePoint) = 0;
    virtual void Render(unsigned glyphIndex, Glyph* out) = 0;
};

// What the program asks for: a face name, FW_NORMAL or FW_BOLD, italic, and a height in the
// platform's sense (negative: character height in pixels; positive: cell height; never 0 here).
struct GlyphRequest {
    std::string face;
    int weight = 400;
    bool italic = false;
    int height = -11;
};

// A system font through GDI. Defined by the Win32 backend only; null with the reason on failure.
std::unique_ptr<GlyphSource> CreateGdiGlyphSource(const GlyphRequest& request, std::string* error);

}  // namespace backend
