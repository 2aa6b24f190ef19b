// The text functions of the GDI: fonts, text output, measuring, and the dialog base units.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win/TextUtf8.h"
#include "platform/win/WinGdi.h"
#include "platform/win/text/FontCache.h"
#include "platform/win/text/FontObject.h"
#include "platform/win/text/TextLayout.h"
#include "platform/win/text/TextRenderer.h"

using namespace win::text;

namespace {

// The face of the font selected in `hdc`; null for an unknown context.
FontFace* FaceOf(HDC hdc) {
    const win::gdi::DeviceContext* dc = win::gdi::FindDC(hdc);
    return dc ? SelectedFont(*dc).face.get() : nullptr;
}

std::u32string Decode(const char* text, int count) {
    return win::DecodeUtf8(win::TextBytes(text, count));
}

// Rectangle edges are pinned so that widths and centring never overflow.
constexpr LONG kEdge = INT_MAX / 4;
gfx::IntRect PinnedRect(const RECT& r) {
    auto pin = [](LONG v) { return int(v < -kEdge ? -kEdge : v > kEdge ? kEdge : v); };
    return {pin(r.left), pin(r.top), pin(r.right), pin(r.bottom)};
}

}  // namespace

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* face) {
    LOGFONT logFont{};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    logFont.lfItalic = BYTE(italic != 0);
    logFont.lfUnderline = BYTE(underline != 0);
    logFont.lfStrikeOut = BYTE(strikeOut != 0);
    logFont.lfCharSet = BYTE(charSet);
    logFont.lfOutPrecision = BYTE(outPrecision);
    logFont.lfClipPrecision = BYTE(clipPrecision);
    logFont.lfQuality = BYTE(quality);
    logFont.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (face) std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&logFont);
}

HFONT CreateFontIndirect(const LOGFONT* logFont) {
    if (!logFont) return nullptr;
    std::string error;
    HFONT font = CreateFontObject(*logFont, &error);
    if (!font) FontFailure(error);
    return font;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* dx) {
    PlacedLine line{x, y, Unmarked(Decode(text, count))};
    gfx::IntRect box;
    RenderOptions render;
    render.dx = dx;
    if (rect) box = PinnedRect(*rect);
    if (rect && (options & ETO_CLIPPED)) render.clip = &box;
    if (rect && (options & ETO_OPAQUE)) render.fill = &box;
    return RenderText(hdc, {line}, render) ? TRUE : FALSE;
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    return ExtTextOut(hdc, x, y, 0, nullptr, text, count, nullptr);
}

int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
    FontFace* face = FaceOf(hdc);
    if (!face || !rect) return 0;
    const gfx::IntRect box = PinnedRect(*rect);
    const TextLayout layout = LayOutText(*face, Decode(text, count), box, format);
    if (format & DT_CALCRECT) {
        rect->right = rect->left + layout.width;
        rect->bottom = rect->top + layout.height;
        return layout.height;
    }
    std::vector<PlacedLine> lines;
    lines.reserve(layout.lines.size());
    for (const LaidOutLine& l : layout.lines) lines.push_back(PlacedLine{l.x, l.y, l.chars});
    RenderOptions render;
    if (!(format & DT_NOCLIP)) render.clip = &box;
    if (!RenderText(hdc, lines, render)) return 0;
    return layout.height;
}

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int count, SIZE* size) {
    FontFace* face = FaceOf(hdc);
    if (!face || !size) return FALSE;
    size->cx = face->Measure(Decode(text, count));
    size->cy = face->metrics().height;
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
    const win::gdi::DeviceContext* dc = win::gdi::FindDC(hdc);
    if (!dc || !metrics) return FALSE;
    const FontObject& font = SelectedFont(*dc);
    const FontMetrics& m = font.face->metrics();
    *metrics = TEXTMETRIC{};
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmInternalLeading = m.internalLeading;
    metrics->tmExternalLeading = m.externalLeading;
    metrics->tmAveCharWidth = m.aveCharWidth;
    metrics->tmMaxCharWidth = m.maxCharWidth;
    metrics->tmWeight = font.logFont.lfWeight >= 600 ? FW_BOLD : FW_NORMAL;
    metrics->tmItalic = font.logFont.lfItalic;
    metrics->tmUnderlined = font.logFont.lfUnderline;
    metrics->tmStruckOut = font.logFont.lfStrikeOut;
    return TRUE;
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    std::int64_t product = std::int64_t(number) * numerator;
    std::int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const std::int64_t result =
        product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor);
    return result < INT_MIN || result > INT_MAX ? -1 : int(result);
}

namespace win {

BOOL DialogBaseUnits(const char* face, int pointSize, int* cx, int* cy) {
    if (!cx || !cy || pointSize <= 0) return FALSE;
    LOGFONT logFont{};
    logFont.lfHeight = -MulDiv(pointSize, 96, 72);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    if (face) std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    std::string error;
    std::shared_ptr<FontFace> found = FontCache::Instance().Find(logFont, &error);
    if (!found) FontFailure(error);
    const int width = found->Measure(U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    *cx = (width / 26 + 1) / 2;
    *cy = found->metrics().height;
    return TRUE;
}

}  // namespace win
