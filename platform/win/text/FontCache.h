// The fonts opened so far: a font description resolves to its file once, and each file opens once
// per size, so that every font object and every device context of one size shares one glyph
// cache.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/win/WinGdi.h"
#include "platform/win/text/FontFace.h"
#include "platform/win/text/FontLocator.h"

namespace win::text {

class FontCache {
public:
    static FontCache& Instance();

    // The face for `logFont`. Null, with the reason in `error`, when no font can stand for it.
    std::shared_ptr<FontFace> Find(const LOGFONT& logFont, std::string* error);

    // Looks fonts up through `locator` from now on (the system's when null) and forgets what
    // was resolved before. Faces already handed out stay valid.
    void UseLocator(const FontLocator* locator);

private:
    using FileKey = std::tuple<std::string, bool, bool>;  // family, bold, italic
    using FaceKey =
        std::tuple<std::string, int, bool, bool, int>;  // path, index, bold, slant, height

    const FontLocator* m_locator = nullptr;
    std::map<FileKey, FontFile> m_files;
    std::map<FaceKey, std::shared_ptr<FontFace>> m_faces;
};

}  // namespace win::text
