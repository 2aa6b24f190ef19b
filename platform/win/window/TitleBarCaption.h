// The caption in a title bar that the backend draws itself (a display that leaves a window's
// frame to the program): the window's text, in its font, at its device scale.
#pragma once

#include "platform/win/window/WindowTable.h"

namespace win {

// Paints `top`'s caption into its backend's title bar and presents it; nothing for a window
// without such a bar.
void PaintTitleBarCaption(Window* top);

}  // namespace win
