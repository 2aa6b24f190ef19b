// One font at one size: its metrics in whole pixels, the glyphs that stand for code points, and
// their grey-scale coverage bitmaps, rendered once by the font's glyph source and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/GlyphSource.h"
#include "platform/win/text/FontLocator.h"

namespace win::text {

using backend::FontMetrics;
using backend::Glyph;

class FontFace {
public:
    // Heights above this many pixels are drawn at this size: a glyph cache of larger bitmaps
    // would cost more memory than any window here could show.
    static constexpr int kMaxPixelSize = 512;

    explicit FontFace(std::unique_ptr<backend::GlyphSource> source);
    // Opens `file` through FreeType at `height` in the platform's sense: negative for a
    // character height in pixels, positive for a cell height, 0 for the default of 11 pixels.
    // Null, with the reason in `error`, when FreeType cannot open the file as a scalable font.
    // Linux builds only.
    static std::unique_ptr<FontFace> Open(const FontFile& file, int height, std::string* error);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& metrics() const { return m_source->Metrics(); }
    const std::string& familyName() const { return m_source->FamilyName(); }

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
    std::unique_ptr<backend::GlyphSource> m_source;
    std::unordered_map<char32_t, unsigned> m_glyphIndex;
    std::unordered_map<unsigned, Glyph> m_glyphs;
};

}  // namespace win::text
