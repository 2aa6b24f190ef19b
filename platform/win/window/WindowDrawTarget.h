// The meeting point of device contexts and the window manager: where a window's pixels are,
// and how drawn pixels reach the display.
#pragma once

#include "gfx/Surface.h"
#include "platform/win/WinTypes.h"
#include "platform/win/window/WindowPixels.h"

namespace win {

struct WindowDrawTarget {
    WindowPixels* pixels = nullptr;  // of the window's native ancestor, display format
    int originX = 0, originY = 0;    // where the window's client (0, 0) lies in those pixels
    RECT visible{};                  // the visible client area, in client coordinates
    int scale = 1;  // device pixels of the surface per pixel of the window (origin and visible)
};

// Implemented by the window manager. False for a window that has no pixels (unknown, hidden,
// or foreign).
bool GetWindowDrawTarget(HWND hwnd, WindowDrawTarget* target);

// Drawing through a window's device context calls this with the client rectangle it changed;
// the window manager presents it before the program next waits for input.
void MarkWindowDirty(HWND hwnd, const RECT& clientRect);

// The system palette of the 8-bit display changed because `causer` realised a palette in the
// foreground; the window manager repaints and notifies the other windows (WM_PALETTECHANGED).
void NotifySystemPaletteChanged(HWND causer);

}  // namespace win

namespace win {

// A copy of what a window that the program does not draw itself shows right now: the desktop
// window (the whole screen) or a foreign native window. Rgb32, the window's client size.
bool CaptureWindowPixels(HWND hwnd, gfx::Surface* out);

}  // namespace win
