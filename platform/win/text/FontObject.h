// Font objects in the GDI object table, and the font a device context draws with.
#pragma once

#include <memory>
#include <string>

#include "platform/win/WinGdi.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/text/FontFace.h"

namespace win::text {

struct FontObject {
    LOGFONT logFont{};
    std::shared_ptr<FontFace> face;
};

// A new font object for `logFont`; null, with the reason in `error`, when no font can stand
// for it.
HFONT CreateFontObject(const LOGFONT& logFont, std::string* error);

// The font object behind a font handle; null for anything else.
const FontObject* FindFontObject(HFONT font);

// The stock font that device contexts draw with when no font is selected: 8 point
// "MS Sans Serif" (11 pixels). Never deleted.
HFONT DefaultFont();

// The font `dc` draws with: the selected font, or the default font.
const FontObject& SelectedFont(const gdi::DeviceContext& dc);

// The face of `font` at `scale` times its size (a window drawn at a device scale); null when it
// cannot be opened.
std::shared_ptr<FontFace> ScaledFace(const FontObject& font, int scale);

// A font the program cannot do without is missing: one line on standard error, then exit(1).
[[noreturn]] void FontFailure(const std::string& error);

}  // namespace win::text
