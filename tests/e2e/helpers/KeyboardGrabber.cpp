// A foreign X client for the end-to-end tests: it takes the keyboard grab, as a menu, a key
// binding or another locker would, holds it for a while, then gives the focus to its own window
// and lets go. It stays until it is killed, keeping that focus.
//   keyboard_grabber <hold ms>
// Prints "grabbed" once it holds the grab and "released" once it has let go.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const long holdMs = argc > 1 ? std::atol(argv[1]) : 1000;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "keyboard_grabber: cannot open the display\n");
        return 1;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window window =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, window);
    XSync(display, False);
    bool grabbed = false;
    for (int attempt = 0; attempt < 500 && !grabbed; ++attempt) {
        grabbed = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync,
                                CurrentTime) == GrabSuccess;
        if (!grabbed) usleep(10'000);
    }
    if (!grabbed) {
        std::fprintf(stderr, "keyboard_grabber: the keyboard grab was refused\n");
        return 1;
    }
    std::printf("grabbed\n");
    std::fflush(stdout);
    usleep(useconds_t(holdMs) * 1000);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    std::printf("released\n");
    std::fflush(stdout);
    for (;;) pause();
}
