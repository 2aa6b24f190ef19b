// X11 backend: reading the _SCREENSAVER_SCREENSHOT property.
#include "platform/backend/x11/X11HostScreenshot.h"

#include "platform/backend/x11/X11ErrorTrap.h"

namespace backend::x11 {

Pixmap ReadScreenshotProperty(Display* display, Window window) {
    // Only an atom that exists can name a property; no host has set it otherwise.
    const Atom name = XInternAtom(display, "_SCREENSAVER_SCREENSHOT", True);
    if (name == None) {
        return None;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ErrorTrap trap(display);
    const int status = XGetWindowProperty(display, window, name, 0, 1, False, XA_PIXMAP, &type,
                                          &format, &count, &after, &data);
    const bool failed = trap.Sync() != 0 || status != Success;
    Pixmap picture = None;
    if (!failed && type == XA_PIXMAP && format == 32 && count == 1 && data != nullptr) {
        // 32-bit items come back as longs, whatever the size of long.
        picture = Pixmap(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return picture;
}

}  // namespace backend::x11
