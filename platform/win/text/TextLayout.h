// The layout of DrawText: mnemonic prefixes, line ends, word breaks and alignment inside a
// rectangle, computed from a font's advances without touching any pixels.
#pragma once

#include <string>
#include <vector>

#include "gfx/IntRect.h"
#include "platform/win/WinTypes.h"
#include "platform/win/text/FontFace.h"

namespace win::text {

// Characters and, for each one, whether a mnemonic underline goes under it.
struct MarkedText {
    std::u32string text;
    std::vector<bool> underlined;  // same length as `text`
};

// Takes out the mnemonic prefixes: "&x" shows x underlined, "&&" shows one '&', and a '&' at the
// very end shows nothing.
MarkedText StripPrefixes(const std::u32string& text);

// `text` with nothing underlined.
MarkedText Unmarked(const std::u32string& text);

struct LaidOutLine {
    MarkedText chars;
    int width = 0;     // pixels
    int x = 0, y = 0;  // where the line's cell starts
};

struct TextLayout {
    std::vector<LaidOutLine> lines;
    int width = 0;   // the widest line
    int height = 0;  // all lines' cells
};

// Lays `text` out in `rect` as DrawText does for `format` (DT_CENTER, DT_RIGHT, DT_VCENTER,
// DT_BOTTOM, DT_WORDBREAK, DT_SINGLELINE, DT_NOPREFIX).
TextLayout LayOutText(FontFace& face, const std::u32string& text, const gfx::IntRect& rect,
                      UINT format);

}  // namespace win::text
