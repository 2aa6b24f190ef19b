// One font at one size, through FreeType: its metrics in whole pixels, the glyphs that stand for
// code points, and their grey-scale coverage bitmaps, rendered once and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/text/FontLocator.h"

namespace win::text {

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

class FontFace {
public:
    // Heights above this many pixels are drawn at this size: a glyph cache of larger bitmaps
    // would cost more memory than any window here could show.
    static constexpr int kMaxPixelSize = 512;

    // Opens `file` at `height` in the platform's sense: negative for a character height in
    // pixels, positive for a cell height, 0 for the default of 11 pixels. Null, with the reason
    // in `error`, when FreeType cannot open the file as a scalable font.
    static std::unique_ptr<FontFace> Open(const FontFile& file, int height, std::string* error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& metrics() const { return m_metrics; }
    const std::string& familyName() const { return m_family; }

    // The glyph for `codePoint`: the font's missing-glyph shape when it has none.
    const Glyph& GlyphFor(char32_t codePoint);
    int Advance(char32_t codePoint) { return GlyphFor(codePoint).advance; }
    int Advance64(char32_t codePoint) { return GlyphFor(codePoint).advance64; }
    // The width of `text`: its true advances summed, then rounded to whole pixels. Text is laid
    // out at the font's true size, so that a caption is as wide as the face makes it rather
    // than a pixel wider for every few letters (rounding each letter up).
    int Measure(const std::u32string& text);

    // Glyphs rendered so far (each one once, whatever the number of paints).
    std::size_t cachedGlyphCount() const { return m_glyphs.size(); }

private:
    FontFace() = default;
    bool SetSize(int height, std::string* error);
    void Render(unsigned glyphIndex, Glyph* out);

    void* m_face = nullptr;  // FT_Face
    FontFile m_file;
    std::string m_family;
    FontMetrics m_metrics;
    std::unordered_map<char32_t, unsigned> m_glyphIndex;
    std::unordered_map<unsigned, Glyph> m_glyphs;
};

}  // namespace win::text
