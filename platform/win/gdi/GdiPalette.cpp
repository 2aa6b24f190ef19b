// Logical palettes in device contexts, their realisation into the system palette of the 8-bit
// display, and the translation of COLORREF values into pixels.
#include <algorithm>
#include <vector>

#include "gfx/Display.h"
#include "gfx/PixelTranslation.h"
#include "platform/win/WinGdi.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/window/WindowDrawTarget.h"

namespace win::gdi {

namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr int kMaxPaletteEntries = 1024;

// Set while the window manager tells windows about a palette change. A window answering with a
// realisation of its own then changes the colours without notifying again: two windows with
// different palettes would otherwise hand the notification back and forth without end.
bool g_notifying = false;

}  // namespace

std::uint32_t ColorToPixel(const DeviceContext& dc, COLORREF color, gfx::PixelFormat format) {
    const std::uint8_t kind = std::uint8_t(color >> 24);
    const GdiObject* pal = FindHeldObject(dc.palette);
    const gfx::Palette* palette = pal && pal->palette ? pal->palette.get() : nullptr;
    if (palette && palette->size() > 0) {
        if (kind == 0x01) {
            const int index = int(color & 0xFFFFu);
            return gfx::PixelForPaletteEntry(format, *palette, index < palette->size() ? index : 0);
        }
        if (kind == 0x02) {
            const int index =
                palette->Nearest(GetRValue(color), GetGValue(color), GetBValue(color));
            return gfx::PixelForPaletteEntry(format, *palette, index);
        }
    }
    return gfx::PixelForColor(format, GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF PixelToColor(std::uint32_t pixel, gfx::PixelFormat format) {
    switch (format) {
        case gfx::PixelFormat::Mono1:
            return pixel ? RGB(255, 255, 255) : RGB(0, 0, 0);
        case gfx::PixelFormat::Indexed8:
            pixel = gfx::Display::SystemPaletteRgb()[pixel & 0xFFu];
            break;
        case gfx::PixelFormat::Rgb32:
            break;
    }
    return RGB(gfx::RedOf(pixel), gfx::GreenOf(pixel), gfx::BlueOf(pixel));
}

}  // namespace win::gdi

using namespace win::gdi;

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
    if (!logPalette || logPalette->palVersion != kPaletteVersion) return nullptr;
    const int n = logPalette->palNumEntries;
    if (n < 1 || n > kMaxPaletteEntries) return nullptr;
    const PALETTEENTRY* in = &logPalette->palPalEntry[0];
    std::vector<gfx::PaletteColor> entries(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        entries[std::size_t(i)] = {in[i].peRed, in[i].peGreen, in[i].peBlue, in[i].peFlags};
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Palette;
    o->palette = std::make_unique<gfx::Palette>(std::move(entries));
    return AddObject(std::move(o));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL) {
    DeviceContext* dc = FindDC(hdc);
    GdiObject* pal = FindObject(hpal, ObjectKind::Palette);
    if (!dc || !pal) return nullptr;
    const HPALETTE previous = dc->palette;
    if (previous == hpal) return previous;
    Hold(*pal);
    dc->palette = hpal;
    Release(previous);
    return previous;
}

UINT RealizePalette(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    GdiObject* pal = dc ? FindHeldObject(dc->palette) : nullptr;
    if (!pal || !pal->palette) return GDI_ERROR;
    // Only a window's context realises into the hardware palette; memory contexts just map.
    const bool onScreen = dc->kind == DcKind::Window;
    const gfx::SystemPalette::Result result = gfx::Display::Realize(*pal->palette, onScreen);
    if (result.changed && !g_notifying) {
        g_notifying = true;
        win::NotifySystemPaletteChanged(dc->hwnd);
        g_notifying = false;
    }
    return result.mapped;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT start, UINT count, PALETTEENTRY* entries) {
    const GdiObject* pal = FindObject(hpal, ObjectKind::Palette);
    if (!pal) return 0;
    const UINT size = UINT(pal->palette->size());
    if (!entries) return size;
    if (start >= size) return 0;
    const UINT n = std::min(count, size - start);
    for (UINT i = 0; i < n; ++i) {
        const gfx::PaletteColor& c = pal->palette->entry(int(start + i));
        entries[i] = PALETTEENTRY{c.r, c.g, c.b, c.flags};
    }
    return n;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries) {
    if (!FindDC(hdc)) return 0;
    const auto& system = gfx::Display::System().entries();
    const UINT size = UINT(system.size());
    if (!entries) return size;
    if (start >= size) return 0;
    const UINT n = std::min(count, size - start);
    for (UINT i = 0; i < n; ++i) {
        const gfx::PaletteColor& c = system[start + i];
        entries[i] = PALETTEENTRY{c.r, c.g, c.b, c.flags};
    }
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE hpal, COLORREF color) {
    const GdiObject* pal = FindObject(hpal, ObjectKind::Palette);
    if (!pal) return CLR_INVALID;
    return UINT(pal->palette->Nearest(GetRValue(color), GetGValue(color), GetBValue(color)));
}
