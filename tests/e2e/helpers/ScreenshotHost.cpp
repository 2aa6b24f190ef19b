// A stand-in for a screen-saver host's window: a window with a desktop picture left on it as
// XScreenSaver leaves one, a pixmap of the given depth in one colour named by the
// _SCREENSAVER_SCREENSHOT property; with depth 0, an input-only window and no picture. It stays
// until it is killed.
//   screenshot_host <depth> <RRGGBB> <width> <height>
// Prints the window's id (0x...) once it exists.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The colour as a pixel of `depth` in the layout every server uses for it.
unsigned long PixelOfDepth(unsigned long rgb, int depth) {
    const unsigned long r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    switch (depth) {
        case 15:
            return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        case 16:
            return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        case 30:
            return (r << 2 | r >> 6) << 20 | (g << 2 | g >> 6) << 10 | (b << 2 | b >> 6);
        default:
            return rgb;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: screenshot_host DEPTH RRGGBB WIDTH HEIGHT\n");
        return 2;
    }
    const int depth = std::atoi(argv[1]);
    const unsigned long rgb = std::strtoul(argv[2], nullptr, 16);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "screenshot_host: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    if (depth == 0) {
        const Window window = XCreateWindow(display, root, 0, 0, unsigned(width), unsigned(height),
                                            0, 0, InputOnly, CopyFromParent, 0, nullptr);
        XMapRaised(display, window);
        XSync(display, False);
        std::printf("0x%lx\n", window);
        std::fflush(stdout);
        for (;;) pause();
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    const Window window =
        XCreateWindow(display, root, 0, 0, unsigned(width), unsigned(height), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    const Pixmap picture =
        XCreatePixmap(display, root, unsigned(width), unsigned(height), unsigned(depth));
    XGCValues values{};
    values.foreground = PixelOfDepth(rgb, depth);
    GC gc = XCreateGC(display, picture, GCForeground, &values);
    XFillRectangle(display, picture, gc, 0, 0, unsigned(width), unsigned(height));
    XFreeGC(display, gc);
    const long item = long(picture);
    XChangeProperty(display, window, XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False),
                    XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&item),
                    1);
    XMapRaised(display, window);
    XSync(display, False);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    for (;;) pause();
}
