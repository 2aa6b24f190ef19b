// Win32 backend: text from the system's fonts. GDI finds the font by name and renders each glyph
// from its outline as 65 levels of grey (GGO_GRAY8_BITMAP); the metrics are the font's own text
// metrics, so that dialog base units come out as the system computes them.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

#include "platform/backend/GlyphSource.h"
#include "platform/backend/win32/Win32Headers.h"
#include "platform/backend/win32/Win32Text.h"

namespace backend::win32 {

namespace {

constexpr int kMaxPixelSize = 512;  // as the text layer bounds its FreeType faces
constexpr UINT kMissingGlyph = 0;   // every outline font's glyph 0 is its missing-glyph shape

// The faces to try for a name, best first. "MS Sans Serif" is a bitmap font on Windows, which has
// no outlines: its outline counterpart there is Microsoft Sans Serif (wine has an outline font
// of the old name itself). Other names, "MS Shell Dlg" among them, go to the system's own font
// mapping and substitutes.
std::vector<std::wstring> FacesFor(const std::string& face) {
    std::vector<std::wstring> faces{WideText(face.empty() ? "MS Sans Serif" : face)};
    if (face.empty() || _stricmp(face.c_str(), "MS Sans Serif") == 0)
        faces.push_back(L"Microsoft Sans Serif");
    return faces;
}

HFONT MakeFont(const std::wstring& face, int height, int weight, bool italic) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_ONLY_PRECIS;  // outlines only: GetGlyphOutline needs them
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = ANTIALIASED_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

class GdiGlyphSource final : public GlyphSource {
public:
    ~GdiGlyphSource() override {
        if (m_dc) {
            SelectObject(m_dc, m_previous);
            DeleteDC(m_dc);
        }
        if (m_font) DeleteObject(m_font);
        if (m_designFont) DeleteObject(m_designFont);
    }

    bool Open(const GlyphRequest& request, std::string* error);

    const FontMetrics& Metrics() const override { return m_metrics; }
    const std::string& FamilyName() const override { return m_family; }
    unsigned GlyphIndex(char32_t codePoint) override;
    void Render(unsigned glyphIndex, Glyph* out) override;

private:
    int DesignAdvance64(unsigned glyphIndex);

    HDC m_dc = nullptr;
    HFONT m_font = nullptr;
    HFONT m_designFont = nullptr;  // the same face at its em square, for unrounded advances
    HGDIOBJ m_previous = nullptr;
    int m_em = 0;
    int m_emSquare = 0;
    std::string m_family;
    FontMetrics m_metrics;
};

bool GdiGlyphSource::Open(const GlyphRequest& request, std::string* error) {
    const int height =
        std::clamp(request.height == 0 ? -11 : request.height, -kMaxPixelSize, kMaxPixelSize);
    m_dc = CreateCompatibleDC(nullptr);
    if (!m_dc) {
        if (error) *error = "cannot make a device context for text";
        return false;
    }
    // The first face the system has under that very name; else what it maps the first name to.
    const std::vector<std::wstring> faces = FacesFor(request.face);
    for (std::size_t i = 0; i < faces.size() && !m_font; ++i) {
        HFONT font = MakeFont(faces[i], height, request.weight, request.italic);
        if (!font) continue;
        const HGDIOBJ previous = SelectObject(m_dc, font);
        wchar_t chosen[LF_FACESIZE] = {};
        GetTextFaceW(m_dc, LF_FACESIZE, chosen);
        SelectObject(m_dc, previous);
        if (_wcsicmp(chosen, faces[i].c_str()) == 0) {
            m_font = font;
        } else {
            DeleteObject(font);
        }
    }
    if (!m_font) m_font = MakeFont(faces.front(), height, request.weight, request.italic);
    if (!m_font) {
        if (error) *error = "cannot make the font \"" + request.face + "\"";
        return false;
    }
    m_previous = SelectObject(m_dc, m_font);
    OUTLINETEXTMETRICW outline{};
    outline.otmSize = sizeof outline;
    TEXTMETRICW& text = outline.otmTextMetrics;
    if (!GetOutlineTextMetricsW(m_dc, sizeof outline, &outline)) {
        if (error) *error = "the system has no outline font for \"" + request.face + "\"";
        return false;
    }
    wchar_t name[LF_FACESIZE] = {};
    GetTextFaceW(m_dc, LF_FACESIZE, name);
    m_family = Utf8Text(name);

    FontMetrics& m = m_metrics;
    m.ascent = std::max<int>(1, text.tmAscent);
    m.descent = std::max<int>(0, text.tmDescent);
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max<int>(0, text.tmInternalLeading);
    m.externalLeading = std::max<int>(0, text.tmExternalLeading);
    m.aveCharWidth = std::max<int>(1, text.tmAveCharWidth);
    m.maxCharWidth = std::max<int>(1, text.tmMaxCharWidth);
    // A negative height asks for that character (em) height, to which GDI scales the outlines;
    // the internal leading is what the cell has above it. GDI's own figures round the ascent,
    // descent and leading each, which can put the em a pixel off (39 for 40 under wine) and
    // with it every advance scaled from the design units.
    m.characterHeight = height < 0 ? -height : std::max(1, m.height - m.internalLeading);
    m.internalLeading = std::max(0, m.height - m.characterHeight);
    m.underlineOffset =
        std::clamp(-int(outline.otmsUnderscorePosition), 0, std::max(0, m.descent - 1));
    m.underlineThickness = std::max(1, int(outline.otmsUnderscoreSize));
    m.strikeoutOffset = std::max(0, int(outline.otmsStrikeoutPosition));
    m.strikeoutThickness = std::max(1, int(outline.otmsStrikeoutSize));
    m_em = m.characterHeight;
    m_emSquare = int(outline.otmEMSquare);
    if (m_emSquare > 0) m_designFont = MakeFont(name, -m_emSquare, request.weight, request.italic);
    return true;
}

unsigned GdiGlyphSource::GlyphIndex(char32_t codePoint) {
    if (codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint < 0xE000)) return kMissingGlyph;
    const wchar_t unit = wchar_t(codePoint);
    WORD index = 0xFFFF;
    if (GetGlyphIndicesW(m_dc, &unit, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR ||
        index == 0xFFFF)
        return kMissingGlyph;
    return index;
}

int GdiGlyphSource::DesignAdvance64(unsigned glyphIndex) {
    if (!m_designFont || m_emSquare <= 0) return -1;
    const HGDIOBJ hinted = SelectObject(m_dc, m_designFont);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    const DWORD result = GetGlyphOutlineW(m_dc, glyphIndex, GGO_METRICS | GGO_GLYPH_INDEX, &metrics,
                                          0, nullptr, &identity);
    SelectObject(m_dc, hinted);
    if (result == GDI_ERROR) return -1;
    return int(std::lround(double(metrics.gmCellIncX) * m_em * 64.0 / m_emSquare));
}

void GdiGlyphSource::Render(unsigned glyphIndex, Glyph* out) {
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    const UINT format = GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX;
    const DWORD size = GetGlyphOutlineW(m_dc, glyphIndex, format, &metrics, 0, nullptr, &identity);
    if (size == GDI_ERROR) return;
    out->advance = metrics.gmCellIncX;
    const int design = DesignAdvance64(glyphIndex);
    out->advance64 = design >= 0 ? design : out->advance * 64;
    if (size == 0) return;  // a blank glyph: a space
    std::vector<BYTE> bits(size);
    if (GetGlyphOutlineW(m_dc, glyphIndex, format, &metrics, size, bits.data(), &identity) ==
        GDI_ERROR)
        return;
    out->width = int(metrics.gmBlackBoxX);
    out->height = int(metrics.gmBlackBoxY);
    out->left = metrics.gmptGlyphOrigin.x;
    out->top = metrics.gmptGlyphOrigin.y;
    // Rows are padded to whole 32-bit words; levels run from 0 to 64.
    const std::size_t pitch = (std::size_t(out->width) + 3) & ~std::size_t(3);
    if (pitch * std::size_t(out->height) > bits.size()) {
        out->width = out->height = 0;
        return;
    }
    out->coverage.assign(std::size_t(out->width) * std::size_t(out->height), 0);
    for (int y = 0; y < out->height; ++y) {
        const BYTE* row = bits.data() + std::size_t(y) * pitch;
        std::uint8_t* to = out->coverage.data() + std::size_t(y) * std::size_t(out->width);
        for (int x = 0; x < out->width; ++x)
            to[x] = std::uint8_t((std::min<unsigned>(row[x], 64) * 255 + 32) / 64);
    }
}

}  // namespace

}  // namespace backend::win32

namespace backend {

std::unique_ptr<GlyphSource> CreateGdiGlyphSource(const GlyphRequest& request, std::string* error) {
    auto source = std::make_unique<win32::GdiGlyphSource>();
    if (!source->Open(request, error)) return nullptr;
    return source;
}

}  // namespace backend
