// X11 backend: the desktop picture a screen-saver host hands its hacks. XScreenSaver 6 grabs the
// screen before it blanks and, when the user allows desktop grabs, leaves the picture on each of
// its windows as a pixmap named by the _SCREENSAVER_SCREENSHOT property.
#pragma once

#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

// The pixmap named on `window`, or None when there is no such property (or no window).
Pixmap ReadScreenshotProperty(Display* display, Window window);

}  // namespace backend::x11
