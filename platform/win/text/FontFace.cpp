// A font's glyph cache over its glyph source.
#include "platform/win/text/FontFace.h"

namespace win::text {

FontFace::FontFace(std::unique_ptr<backend::GlyphSource> source) : m_source(std::move(source)) {}

const Glyph& FontFace::GlyphFor(char32_t codePoint) {
    auto found = m_glyphIndex.find(codePoint);
    if (found == m_glyphIndex.end())
        found = m_glyphIndex.emplace(codePoint, m_source->GlyphIndex(codePoint)).first;
    const unsigned index = found->second;
    auto glyph = m_glyphs.find(index);
    if (glyph == m_glyphs.end()) {
        glyph = m_glyphs.emplace(index, Glyph{}).first;
        m_source->Render(index, &glyph->second);
    }
    return glyph->second;
}

int FontFace::Measure(const std::u32string& text) {
    std::int64_t width = 0;
    for (char32_t c : text) width += Advance64(c);
    return int((width + 32) >> 6);
}

}  // namespace win::text
