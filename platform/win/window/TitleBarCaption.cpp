// The caption of a title bar of the backend's: the text layer draws it into the bar's pixels.
#include "platform/win/window/TitleBarCaption.h"

#include "platform/backend/Backend.h"
#include "platform/win/WinUser.h"
#include "platform/win/text/SurfaceText.h"

namespace win {

namespace {
constexpr int kCaptionMargin = 6;                   // pixels of the window before the text
constexpr std::uint32_t kCaptionColour = 0xFFFFFF;  // on the bar's dark colour
}  // namespace

void PaintTitleBarCaption(Window* top) {
    if (!top || !top->native || !backend::IsOpen()) return;
    backend::Backend& be = backend::Current();
    const backend::NativeId id = top->native->id;
    backend::PixelBuffer bar = be.TitleBarCaption(id);
    if (!bar.pixels || bar.width <= 0 || bar.height <= 0) return;
    const int scale = top->native->scale;
    gfx::Surface surface = gfx::Surface::Wrap(bar.pixels, bar.width, bar.height, bar.stride * 4);
    // A dialog answers with its own font; other windows draw with the default one.
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(top->handle, WM_GETFONT, 0, 0));
    const gfx::IntRect area{kCaptionMargin * scale, 0, bar.width, bar.height};
    text::DrawLineInSurface(surface, area, font, scale, top->text, kCaptionColour);
    be.PresentTitleBar(id);
    be.Flush();
}

}  // namespace win
