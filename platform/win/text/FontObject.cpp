// Font objects: their descriptions, their shared faces, and the stock default font.
#include "platform/win/text/FontObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/text/FontCache.h"

namespace win::text {

namespace {

std::unique_ptr<gdi::GdiObject> MakeFontObject(const LOGFONT& logFont, std::string* error) {
    std::shared_ptr<FontFace> face = FontCache::Instance().Find(logFont, error);
    if (!face) return nullptr;
    auto data = std::make_shared<FontObject>();
    data->logFont = logFont;
    data->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    data->face = std::move(face);
    auto object = std::make_unique<gdi::GdiObject>();
    object->kind = gdi::ObjectKind::Font;
    object->font = std::move(data);
    return object;
}

}  // namespace

HFONT CreateFontObject(const LOGFONT& logFont, std::string* error) {
    auto object = MakeFontObject(logFont, error);
    return object ? gdi::AddObject(std::move(object)) : nullptr;
}

const FontObject* FindFontObject(HFONT font) {
    const gdi::GdiObject* o = gdi::FindHeldObject(font);
    if (!o || o->kind != gdi::ObjectKind::Font || !o->font) return nullptr;
    return static_cast<const FontObject*>(o->font.get());
}

HFONT DefaultFont() {
    static HFONT font = [] {
        LOGFONT logFont{};
        logFont.lfHeight = -11;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(logFont.lfFaceName, "MS Sans Serif");
        std::string error;
        auto object = MakeFontObject(logFont, &error);
        if (!object) FontFailure(error);
        object->stock = true;
        return gdi::AddObject(std::move(object));
    }();
    return font;
}

const FontObject& SelectedFont(const gdi::DeviceContext& dc) {
    if (const FontObject* selected = FindFontObject(dc.font)) return *selected;
    return *FindFontObject(DefaultFont());
}

void FontFailure(const std::string& error) {
    std::fprintf(stderr, "orvandel: %s\n", error.c_str());
    std::exit(1);
}

std::shared_ptr<FontFace> ScaledFace(const FontObject& font, int scale) {
    LOGFONT scaled = font.logFont;
    scaled.lfHeight =
        LONG(std::clamp<std::int64_t>(std::int64_t(scaled.lfHeight ? scaled.lfHeight : -11) * scale,
                                      -FontFace::kMaxPixelSize, FontFace::kMaxPixelSize));
    std::string error;
    return FontCache::Instance().Find(scaled, &error);
}

}  // namespace win::text
