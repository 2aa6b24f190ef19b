// Counts the frames presented on a window (the root window by default) over a time window, from
// the X server's damage reports: a report that comes 3 ms or more after the one before starts a
// new frame, the saver and the floor sending each tick's pictures in one burst that ends in one
// XSync. It asks for one report each time the damage becomes non-empty and clears it at once, so
// that it costs the server little however many rectangles a frame has. Needs no library beyond
// Xlib: the two damage requests it makes are written out here.
//   frame_counter <seconds> [window id]
// Prints "frames <n> seconds <s> fps <f>", then exits; exits 2 when the server has no damage.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/damageproto.h>
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDamageNotify = 0;     // the extension's first (only) event
constexpr int kReportNonEmpty = 3;   // one report each time the damage stops being empty
constexpr double kFrameGapMs = 3.0;  // reports closer than this belong to one frame

int g_damageEvent = 0;

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// GetReq, the Xlib macro that writes a request, names its display `dpy`.

// Xlib drops extension events it has no converter for: this one keeps the type only.
Bool WireToDamageEvent(Display* display, XEvent* event, xEvent* wire) {
    event->xany.type = wire->u.u.type & 0x7f;
    event->xany.display = display;
    event->xany.send_event = (wire->u.u.type & 0x80) != 0;
    return True;
}

bool QueryVersion(Display* dpy, int opcode) {
    LockDisplay(dpy);
    xDamageQueryVersionReq* req;
    GetReq(DamageQueryVersion, req);
    req->reqType = CARD8(opcode);
    req->damageReqType = X_DamageQueryVersion;
    req->majorVersion = 1;
    req->minorVersion = 1;
    xDamageQueryVersionReply reply;
    const bool ok = _XReply(dpy, reinterpret_cast<xReply*>(&reply), 0, xTrue) != 0;
    UnlockDisplay(dpy);
    SyncHandle();
    return ok;
}

XID CreateDamage(Display* dpy, int opcode, Drawable drawable) {
    LockDisplay(dpy);
    xDamageCreateReq* req;
    GetReq(DamageCreate, req);
    req->reqType = CARD8(opcode);
    req->damageReqType = X_DamageCreate;
    const XID damage = XAllocID(dpy);
    req->damage = CARD32(damage);
    req->drawable = CARD32(drawable);
    req->level = kReportNonEmpty;
    UnlockDisplay(dpy);
    SyncHandle();
    return damage;
}

void ClearDamage(Display* dpy, int opcode, XID damage) {
    LockDisplay(dpy);
    xDamageSubtractReq* req;
    GetReq(DamageSubtract, req);
    req->reqType = CARD8(opcode);
    req->damageReqType = X_DamageSubtract;
    req->damage = CARD32(damage);
    req->repair = None;
    req->parts = None;
    UnlockDisplay(dpy);
    SyncHandle();
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "frame_counter: cannot open the display\n");
        return 1;
    }
    const Window window =
        argc > 2 ? Window(std::strtoul(argv[2], nullptr, 0)) : DefaultRootWindow(display);
    int opcode = 0, firstError = 0;
    if (!XQueryExtension(display, "DAMAGE", &opcode, &g_damageEvent, &firstError) ||
        !QueryVersion(display, opcode)) {
        std::fprintf(stderr, "frame_counter: the server has no damage extension\n");
        return 2;
    }
    XESetWireToEvent(display, g_damageEvent + kDamageNotify, WireToDamageEvent);
    const XID damage = CreateDamage(display, opcode, window);
    XSync(display, False);
    // What was damaged before the count starts is not counted.
    ClearDamage(display, opcode, damage);
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }

    const double start = NowMs(), end = start + seconds * 1e3;
    double last = -1e9;
    long frames = 0;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    for (double now = start; now < end; now = NowMs()) {
        if (XPending(display) == 0) {
            poll(&fd, 1, int(end - now) + 1);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != g_damageEvent + kDamageNotify) continue;
        const double at = NowMs();
        if (at - last >= kFrameGapMs) ++frames;
        last = at;
        ClearDamage(display, opcode, damage);
        XFlush(display);
    }
    const double elapsed = (NowMs() - start) / 1e3;
    std::printf("frames %ld seconds %.3f fps %.2f\n", frames, elapsed, double(frames) / elapsed);
    XCloseDisplay(display);
    return 0;
}
