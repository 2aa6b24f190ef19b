// The display the raster layer draws for: 32-bit true colour (the default) or an emulated 8-bit
// palette display, chosen by ORVANDEL_DEPTH=8. Bitmaps compatible with the display use its
// pixel format; on the 8-bit display their pixels are indices into the system palette.
#pragma once

#include <cstdint>

#include "gfx/Surface.h"
#include "gfx/SystemPalette.h"

namespace gfx {

class Palette;

class Display {
public:
    // 32 or 8. Read from the environment on first use.
    static int Depth();
    static PixelFormat Format() {
        return Depth() == 8 ? PixelFormat::Indexed8 : PixelFormat::Rgb32;
    }
    static bool IsPaletted() { return Depth() == 8; }

    // Switches the depth (8, anything else meaning 32) and restores the initial system palette.
    // Surfaces made before keep their old format.
    static void Reset(int depth);

    // On the 8-bit display, the current system palette. On the 32-bit display, the twenty
    // static colours at 0-9 and 246-255 and black between: that is what a program asking for the
    // system palette of a true-colour display is given here.
    static const SystemPalette& System();
    // The system palette as 256 words 0x00RRGGBB, for presenting Indexed8 pixels.
    static const std::uint32_t* SystemPaletteRgb() { return System().rgb(); }

    // Foreground realisation on the 8-bit display, changing the system palette when `onScreen`
    // (a window's device context) and only mapping the palette otherwise (a memory context). On
    // the 32-bit display nothing is mapped and nothing changes.
    static SystemPalette::Result Realize(Palette& palette, bool onScreen = true);
};

}  // namespace gfx
