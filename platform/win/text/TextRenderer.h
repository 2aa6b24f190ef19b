// Draws lines of text through a device context: its selected font, text and background colours,
// background mode and clip region. Window contexts report what changed to the window manager.
#pragma once

#include <vector>

#include "gfx/IntRect.h"
#include "platform/win/WinTypes.h"
#include "platform/win/text/TextLayout.h"

namespace win::text {

struct PlacedLine {
    int x = 0, y = 0;  // device coordinates of the line's cell
    MarkedText chars;
};

struct RenderOptions {
    const gfx::IntRect* clip = nullptr;  // device coordinates: nothing outside is drawn
    const gfx::IntRect* fill = nullptr;  // filled with the background colour first
    const int* dx = nullptr;             // advances of the first line's characters, in pixels
};

// False for an unknown device context or a memory context without a bitmap. Drawing on the
// desktop or on another program's window succeeds and changes nothing.
bool RenderText(HDC hdc, const std::vector<PlacedLine>& lines, const RenderOptions& options);

}  // namespace win::text
