// Resolution of font descriptions to shared faces.
#include "platform/win/text/FontCache.h"

#include <cstring>

namespace win::text {

namespace {

std::string FaceName(const LOGFONT& logFont) {
    return std::string(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
}

}  // namespace

FontCache& FontCache::Instance() {
    static FontCache cache;
    return cache;
}

void FontCache::UseLocator(const FontLocator* locator) {
    m_locator = locator;
    m_files.clear();
    m_faces.clear();
}

std::shared_ptr<FontFace> FontCache::Find(const LOGFONT& logFont, std::string* error) {
    FontRequest request;
    request.face = FaceName(logFont);
    request.weight = logFont.lfWeight >= 600 ? FW_BOLD : FW_NORMAL;
    request.italic = logFont.lfItalic != 0;
#ifdef _WIN32
    // The system finds its fonts by name: one glyph source per face, style and height.
    const FaceKey key{request.face, 0, request.weight == FW_BOLD, request.italic,
                      int(logFont.lfHeight)};
    auto known = m_faces.find(key);
    if (known == m_faces.end()) {
        backend::GlyphRequest asked;
        asked.face = request.face;
        asked.weight = request.weight;
        asked.italic = request.italic;
        asked.height = logFont.lfHeight != 0 ? int(logFont.lfHeight) : -11;
        std::unique_ptr<backend::GlyphSource> source = backend::CreateGdiGlyphSource(asked, error);
        if (!source) return nullptr;
        known = m_faces.emplace(key, std::make_shared<FontFace>(std::move(source))).first;
    }
    return known->second;
#else

    const FileKey fileKey{FontLocator::FamilyFor(request.face), request.weight == FW_BOLD,
                          request.italic};
    auto file = m_files.find(fileKey);
    if (file == m_files.end()) {
        FontFile located;
        const FontLocator& locator = m_locator ? *m_locator : FontLocator::System();
        if (!locator.Locate(request, &located, error)) return nullptr;
        file = m_files.emplace(fileKey, located).first;
    }

    const FontFile& f = file->second;
    const FaceKey faceKey{f.path, f.index, f.emboldened, f.slanted, int(logFont.lfHeight)};
    auto face = m_faces.find(faceKey);
    if (face == m_faces.end()) {
        std::shared_ptr<FontFace> opened = FontFace::Open(f, int(logFont.lfHeight), error);
        if (!opened) return nullptr;
        face = m_faces.emplace(faceKey, std::move(opened)).first;
    }
    return face->second;
#endif
}

}  // namespace win::text
