// Device pixels per pixel for dialog and message-box windows on high-resolution desktops. The
// program works in 96-dpi pixels throughout; windows of the dialog class are shown at an integer
// scale taken from the desktop's settings, as today's toolkits do. Every other window (the saver's
// scene, a preview) stays at one device pixel per pixel.
#pragma once

#include <string>

#include "platform/backend/Backend.h"
#include "platform/win/WinTypes.h"
#include "platform/win/window/WindowTable.h"

namespace win {

// The scale for settings: round(Xft.dpi / 96) from the X resources text when it names a DPI,
// else GDK_SCALE when it is a whole number, else 1; at least 1 and at most kMaxDeviceScale.
int DeviceScaleFromSettings(const std::string& resources, const char* gdkScale);

// The scale for a system DPI: round(dpi / 96), at least 1 and at most kMaxDeviceScale.
int DeviceScaleFromDpi(int dpi);

// The scale for dialog windows on this desktop: the backend's system DPI where it has one, else
// its desktop resources and GDK_SCALE; read on first use.
int DialogDeviceScale();

// Forgets the scale read before, so that the next use reads the desktop's settings again (tests).
void ResetDialogDeviceScale();

// The scale a new native window of class `windowClass` is shown at: the dialog scale for the
// dialog class's top-level windows (dialogs and message boxes), 1 for every other window.
int DeviceScaleForNewWindow(const WindowClass* windowClass, bool topLevel);

// The device scale of the native window `hwnd` draws into; 1 for unknown and foreign windows.
int WindowDeviceScale(HWND hwnd);

// Turns a window request in pixels into one in device pixels: position and size times `scale`.
void ScaleWindowSpec(backend::WindowSpec* request, int scale);

constexpr int kMaxDeviceScale = 8;

}  // namespace win
