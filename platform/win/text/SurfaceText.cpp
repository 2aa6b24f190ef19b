// A line of text into a surface, through the font cache and the text blender.
#include "platform/win/text/SurfaceText.h"

#include <algorithm>

#include "gfx/Blit.h"
#include "platform/win/TextUtf8.h"
#include "platform/win/text/FontObject.h"
#include "platform/win/text/TextBlender.h"

namespace win::text {

bool DrawLineInSurface(gfx::Surface& target, const gfx::IntRect& area, HFONT font, int scale,
                       const std::string& utf8, std::uint32_t pixel) {
    const FontObject* object = font ? FindFontObject(font) : nullptr;
    if (!object) object = FindFontObject(DefaultFont());
    if (!object) return false;
    const std::shared_ptr<FontFace> face = scale > 1 ? ScaledFace(*object, scale) : object->face;
    if (!face) return false;
    const gfx::IntRect clip = area.intersected(gfx::BoundsOf(target));
    if (clip.empty()) return true;
    const FontMetrics& m = face->metrics();
    const int baseline = area.top + (area.height() - m.height) / 2 + m.ascent;
    TextBlender blender(target, pixel, clip);
    long long advanced64 = 0;
    for (char32_t c : DecodeUtf8(utf8)) {
        const int pen = area.left + int((advanced64 + 32) >> 6);
        if (pen >= clip.right) break;
        blender.DrawGlyph(face->GlyphFor(c), pen, baseline);
        advanced64 += face->Advance64(c);
    }
    return true;
}

}  // namespace win::text
