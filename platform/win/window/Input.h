// From backend events to window messages: pointer, keys, activation, focus and capture.
// Internal to platform/win.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/win/WinTypes.h"

namespace win {

void HandleBackendEvent(const backend::Event& ev);

// Activation of top-level windows, with the messages the platform sends for it.
void ActivateTopLevel(HWND hwnd);

// A top-level window has just been shown. When the pointer is over it, the platform tells it
// where the pointer is with a mouse move, as if the pointer had moved (the display sends no
// motion for a window that appears under a still pointer).
void MovePointerOverShownWindow(HWND hwnd);

// Records the modifier keys that went with the input message just taken from the queue, for
// GetKeyState.
void SetMessageModifiers(unsigned modifiers);

// The window being destroyed gives up focus, activation and capture.
void ForgetInputWindow(HWND hwnd);

}  // namespace win
