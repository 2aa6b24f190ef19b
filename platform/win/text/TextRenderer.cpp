// Text output into a device context's pixels.
#include "platform/win/text/TextRenderer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "gfx/Blit.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/GdiPixelAccess.h"
#include "platform/win/text/FontCache.h"
#include "platform/win/text/FontObject.h"
#include "platform/win/text/TextBlender.h"

namespace win::text {

namespace {

// Pen positions far outside any surface are pinned well inside int, so that adding a glyph's
// offsets can never overflow; such glyphs are clipped away regardless.
constexpr std::int64_t kFar = INT_MAX / 4;
int Pin(std::int64_t v) { return int(std::clamp<std::int64_t>(v, -kFar, kFar)); }

gfx::IntRect PinnedRect(std::int64_t left, std::int64_t top, std::int64_t right,
                        std::int64_t bottom) {
    return {Pin(left), Pin(top), Pin(right), Pin(bottom)};
}

}  // namespace

bool RenderText(HDC hdc, const std::vector<PlacedLine>& lines, const RenderOptions& options) {
    gdi::DeviceContext* dc = gdi::FindDC(hdc);
    gdi::DrawTarget target;
    if (!dc || !gdi::PixelAccess::ResolveTarget(*dc, gdi::Access::Draw, &target)) return false;
    if (!target.writable || target.view.empty()) return true;

    const FontObject& font = SelectedFont(*dc);
    FontFace& face = *font.face;
    const FontMetrics& m = face.metrics();
    const gfx::PixelFormat format = target.view.format();
    // On a scaled window the layout stays the font's own, in pixels of the window; the glyphs
    // come from the same font at the scaled size, so that they are sharp at the device's size.
    const std::int64_t k = target.scale;
    std::shared_ptr<FontFace> scaledFace = k > 1 ? ScaledFace(font, int(k)) : nullptr;
    FontFace& glyphs = scaledFace ? *scaledFace : face;
    const FontMetrics& gm = glyphs.metrics();

    // Everything below works in view coordinates, pinned against overflow.
    const std::int64_t ox = target.left, oy = target.top;
    gfx::IntRect clip = gfx::BoundsOf(target.view);
    if (options.clip)
        clip = clip.intersected(
            PinnedRect((options.clip->left - ox) * k, (options.clip->top - oy) * k,
                       (options.clip->right - ox) * k, (options.clip->bottom - oy) * k));
    TextBlender blender(target.view, gdi::ColorToPixel(*dc, dc->textColor, format), clip);
    const std::uint32_t background = gdi::ColorToPixel(*dc, dc->bkColor, format);
    if (options.fill)
        blender.Fill(PinnedRect((options.fill->left - ox) * k, (options.fill->top - oy) * k,
                                (options.fill->right - ox) * k, (options.fill->bottom - oy) * k),
                     background);

    const bool underlineAll = font.logFont.lfUnderline != 0;
    const bool strikeOut = font.logFont.lfStrikeOut != 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const PlacedLine& line = lines[l];
        const std::u32string& s = line.chars.text;
        const int* dx = l == 0 ? options.dx : nullptr;
        // Pen positions follow the true advances, rounded where each glyph starts.
        std::vector<std::int64_t> pen(s.size() + 1);
        const std::int64_t start = (line.x - ox) * k;
        std::int64_t advanced64 = 0;
        pen[0] = start;
        for (std::size_t i = 0; i < s.size(); ++i) {
            advanced64 += dx ? std::int64_t(dx[i]) * 64 : face.Advance64(s[i]);
            pen[i + 1] = start + ((advanced64 * k + 32) >> 6);
        }

        const std::int64_t top = (line.y - oy) * k;
        const std::int64_t baseline = top + gm.ascent;
        if (dc->bkMode == OPAQUE)
            blender.Fill(PinnedRect(pen[0], top, pen[s.size()], top + m.height * k), background);
        if (top >= clip.bottom || top + gm.height + gm.underlineThickness <= clip.top) continue;
        const std::int64_t underlineTop = baseline + gm.underlineOffset;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Glyphs far outside the clip are not even looked up; the margin covers any
            // overhang of a glyph beyond its advance.
            const std::int64_t margin = std::int64_t(gm.maxCharWidth) + gm.height;
            if (pen[i] - margin > clip.right || pen[i] + margin < clip.left) continue;
            blender.DrawGlyph(glyphs.GlyphFor(s[i]), Pin(pen[i]), Pin(baseline));
            if (line.chars.underlined[i] && !underlineAll)
                blender.Fill(PinnedRect(pen[i], underlineTop, pen[i + 1],
                                        underlineTop + gm.underlineThickness),
                             blender.textPixel());
        }
        if (underlineAll)
            blender.Fill(PinnedRect(pen[0], underlineTop, pen[s.size()],
                                    underlineTop + gm.underlineThickness),
                         blender.textPixel());
        if (strikeOut)
            blender.Fill(PinnedRect(pen[0], baseline - gm.strikeoutOffset, pen[s.size()],
                                    baseline - gm.strikeoutOffset + gm.strikeoutThickness),
                         blender.textPixel());
    }
    gdi::ReportDrawn(*dc, target, blender.written());
    return true;
}

}  // namespace win::text
