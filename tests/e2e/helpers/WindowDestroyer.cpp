// A foreign X client that destroys a window it does not own, as a host or a misbehaving program
// may: `window_destroyer <id> [<resizes> [<pause>]]` first resizes the window that many times,
// some milliseconds apart (a window being dragged larger and smaller), waits `pause` ms, then
// destroys it. Exits 0 once the server has done it, 1 when the window cannot be had.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int g_errors = 0;

int CountError(Display*, XErrorEvent*) {
    ++g_errors;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <window id> [<resizes> [<pause ms>]]\n", argv[0]);
        return 2;
    }
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    const int resizes = argc > 2 ? std::atoi(argv[2]) : 0;
    const int pauseMs = argc > 3 ? std::atoi(argv[3]) : 0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(CountError);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "no window 0x%lx\n", window);
        return 1;
    }
    for (int i = 0; i < resizes; ++i) {
        const int grow = (i * 37) % 120;
        XResizeWindow(display, window, unsigned(attributes.width + grow),
                      unsigned(attributes.height + grow / 2));
        XFlush(display);
        usleep(useconds_t(5000 + (i % 4) * 15000));
    }
    usleep(useconds_t(pauseMs) * 1000);
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return g_errors == 0 ? 0 : 1;
}
