// Invalidation, WM_PAINT generation and presenting drawn pixels. Internal to platform/win.
#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/window/WindowTable.h"

namespace win {

// The first shown window (parents before children) with a pending update, limited to `within`
// and its descendants when given.
HWND FindWindowNeedingPaint(HWND within);

// Sends every rectangle drawn since the last call to the display, with one flush.
void PresentPending();

// Creates the pixels of a native window after it was created or resized in the backend.
void AttachNativeSurface(Window* w);

// Marks the whole of a native window's surface for presenting (after an expose or a palette
// change on the 8-bit display).
void RepresentAll(Window* nativeWindow);

}  // namespace win
