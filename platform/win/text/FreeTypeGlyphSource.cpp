// FreeType faces at a pixel size, their metrics and their rendered glyphs: the glyph source of
// Linux builds.
#include <ft2build.h>

#include "platform/win/text/FontFace.h"
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace win::text {

namespace {

// One FreeType library for the process; everything runs on the GUI thread.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

int RoundScaled(double fontUnits, double scale) { return int(std::lround(fontUnits * scale)); }

class FreeTypeGlyphSource final : public backend::GlyphSource {
public:
    FreeTypeGlyphSource(FT_Face face, const FontFile& file)
        : m_face(face), m_file(file), m_family(face->family_name ? face->family_name : "") {}
    ~FreeTypeGlyphSource() override { FT_Done_Face(m_face); }
    FreeTypeGlyphSource(const FreeTypeGlyphSource&) = delete;
    FreeTypeGlyphSource& operator=(const FreeTypeGlyphSource&) = delete;

    bool SetSize(int height, std::string* error);

    const FontMetrics& Metrics() const override { return m_metrics; }
    const std::string& FamilyName() const override { return m_family; }
    unsigned GlyphIndex(char32_t codePoint) override {
        return unsigned(FT_Get_Char_Index(m_face, FT_ULong(codePoint)));
    }
    void Render(unsigned glyphIndex, Glyph* out) override;

private:
    FT_Face m_face;
    FontFile m_file;
    std::string m_family;
    FontMetrics m_metrics;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const FontFile& file, int height, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<FontFace> {
        if (error) *error = "cannot open font file \"" + file.path + "\": " + why;
        return nullptr;
    };
    FT_Library library = Library();
    if (!library) return fail("FreeType could not be initialised");
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0 || !face)
        return fail("not a font FreeType reads");
    auto source = std::make_unique<FreeTypeGlyphSource>(face, file);
    if (!FT_IS_SCALABLE(face)) return fail("not a scalable font");
    if (!source->SetSize(height, error)) return nullptr;
    return std::make_unique<FontFace>(std::move(source));
}

bool FreeTypeGlyphSource::SetSize(int height, std::string* error) {
    FT_Face face = m_face;
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const bool hasOs2 = os2 && os2->version != 0xFFFFu && os2->usWinAscent + os2->usWinDescent > 0;
    // The platform's cell is the font's Windows ascent and descent; other fonts use the
    // horizontal header's.
    const double cellAscent = hasOs2 ? os2->usWinAscent : face->ascender;
    const double cellDescent = hasOs2 ? os2->usWinDescent : -face->descender;
    const double cellUnits = std::max(1.0, cellAscent + cellDescent);

    const double wanted = height < 0   ? -double(height)
                          : height > 0 ? height * unitsPerEm / cellUnits
                                       : 11.0;
    const int em = int(std::lround(std::clamp(wanted, 1.0, double(FontFace::kMaxPixelSize))));
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(em)) != 0) {
        if (error) *error = "cannot scale font \"" + m_file.path + "\"";
        return false;
    }
    const double scale = em / unitsPerEm;

    FontMetrics& m = m_metrics;
    m.characterHeight = em;
    m.ascent = std::max(1, RoundScaled(cellAscent, scale));
    m.descent = std::max(0, RoundScaled(cellDescent, scale));
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - em);
    const int lineUnits = face->ascender - face->descender +
                          std::max<int>(0, face->height - (face->ascender - face->descender));
    m.externalLeading = std::max(0, RoundScaled(lineUnits, scale) - m.height);
    m.maxCharWidth = std::max(1, RoundScaled(face->max_advance_width, scale));
    m.aveCharWidth = hasOs2 && os2->xAvgCharWidth > 0 ? RoundScaled(os2->xAvgCharWidth, scale) : 0;
    if (m.aveCharWidth <= 0) {
        Glyph x;
        Render(GlyphIndex(U'x'), &x);
        m.aveCharWidth = std::max(1, x.advance);
    }

    const int underlineDepth = RoundScaled(-face->underline_position, scale);
    m.underlineOffset = std::clamp(underlineDepth, 0, std::max(0, m.descent - 1));
    m.underlineThickness = std::max(1, RoundScaled(face->underline_thickness, scale));
    if (hasOs2 && os2->yStrikeoutSize > 0) {
        m.strikeoutOffset = std::max(0, RoundScaled(os2->yStrikeoutPosition, scale));
        m.strikeoutThickness = std::max(1, RoundScaled(os2->yStrikeoutSize, scale));
    } else {
        m.strikeoutOffset = m.ascent / 3;
        m.strikeoutThickness = m.underlineThickness;
    }
    return true;
}

void FreeTypeGlyphSource::Render(unsigned glyphIndex, Glyph* out) {
    FT_Face face = m_face;
    // Full hinting snaps stems to whole pixels: at dialog sizes that gives the crisp, dark strokes
    // of the platform's classic text rather than a grey blur.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_NORMAL) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    const FT_Pos plainAdvance = slot->advance.x;
    if (m_file.emboldened) FT_GlyphSlot_Embolden(slot);
    if (m_file.slanted) FT_GlyphSlot_Oblique(slot);
    out->advance = int((slot->advance.x + 32) >> 6);
    // The linear advance is in 1/65536 pixels; synthetic bold adds what it widened the glyph by.
    out->advance64 =
        int((slot->linearHoriAdvance + 512) >> 10) + int(slot->advance.x - plainAdvance);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer) return;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    out->width = int(bitmap.width);
    out->height = int(bitmap.rows);
    out->coverage.assign(std::size_t(out->width) * std::size_t(out->height), 0);
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int y = 0; y < out->height; ++y) {
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        std::uint8_t* dst = out->coverage.data() + std::size_t(y) * std::size_t(out->width);
        for (int x = 0; x < out->width; ++x) {
            if (mono)
                dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                dst[x] = std::uint8_t(levels == 255 ? row[x] : row[x] * 255 / levels);
        }
    }
}

}  // namespace win::text
