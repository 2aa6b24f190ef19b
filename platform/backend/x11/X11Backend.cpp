// X11 backend: Backend over Xlib with MIT-SHM. One connection, one screen, the default visual
// (any true colour; the program's 0x00RRGGBB pixels are converted to it when they differ). Events
// are waited for with poll() on the connection, so timeouts hold and a closed connection is noticed
// without Xlib failing.
#include "platform/backend/x11/X11Backend.h"

#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/backend/StopSignals.h"
#include "platform/backend/x11/X11ErrorTrap.h"
#include "platform/backend/x11/X11Headers.h"
#include "platform/backend/x11/X11HostScreenshot.h"
#include "platform/backend/x11/X11ImageReader.h"
#include "platform/backend/x11/X11KeyMap.h"
#include "platform/backend/x11/X11Keyboard.h"
#include "platform/backend/x11/X11SharedPixels.h"

namespace backend::x11 {

namespace {

constexpr long kInputMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | FocusChangeMask;
// A preview child only shows pictures: its input stays with the window that hosts it.
constexpr long kChildMask = ExposureMask | StructureNotifyMask;
constexpr long kTopLevelMask = kChildMask | kInputMask;

long long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Any true-colour visual: 16, 24 and 30 bits, presented through its channel masks.
bool IsSupportedVisual(const Visual* visual, int depth) {
    return visual->c_class == TrueColor && depth >= 15 && visual->red_mask != 0 &&
           visual->green_mask != 0 && visual->blue_mask != 0;
}

int BitsPerPixelOfDepth(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) {
            bits = formats[i].bits_per_pixel;
        }
    }
    if (formats != nullptr) {
        XFree(formats);
    }
    return bits;
}

// The protocol carries sizes and positions in 16 bits; anything larger is an X error that
// would end the program, so sizes are clamped to what a server can make.
constexpr int kMaxWindowSide = 32767;

int ClampSide(int side) { return std::clamp(side, 1, kMaxWindowSide); }

int ClampPosition(int position) { return std::clamp(position, -32768, 32767); }

BRect Intersect(const BRect& a, const BRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const long right = std::min(long(a.x) + a.w, long(b.x) + b.w);
    const long bottom = std::min(long(a.y) + a.h, long(b.y) + b.h);
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, int(right - left), int(bottom - top)};
}

}  // namespace

std::unique_ptr<X11Backend> X11Backend::Open(const std::string& displayName, bool allowSharedMemory,
                                             std::string* error) {
    InstallErrorHandlers();
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        if (error != nullptr) {
            const char* shown = name != nullptr ? name : XDisplayName(nullptr);
            *error = std::string("cannot open X display \"") + (shown ? shown : "") + "\"";
        }
        return nullptr;
    }
    std::unique_ptr<X11Backend> backend(new X11Backend(display));
    std::string reason;
    if (!backend->Initialise(allowSharedMemory, &reason)) {
        if (error != nullptr) {
            *error = reason;
        }
        return nullptr;
    }
    return backend;
}

X11Backend::X11Backend(Display* display) : m_display(display) {}

bool X11Backend::Initialise(bool allowSharedMemory, std::string* error) {
    m_screen = DefaultScreen(m_display);
    m_root = RootWindow(m_display, m_screen);
    m_visual = DefaultVisual(m_display, m_screen);
    m_depth = DefaultDepth(m_display, m_screen);
    m_colormap = DefaultColormap(m_display, m_screen);
    const int bitsPerPixel = BitsPerPixelOfDepth(m_display, m_depth);
    if (!IsSupportedVisual(m_visual, m_depth) ||
        (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
        *error = "the X display's default visual is not true colour of 15 bits or more (depth " +
                 std::to_string(m_depth) + ")";
        return false;
    }

    XGCValues values{};
    values.graphics_exposures = False;
    m_gc = XCreateGC(m_display, m_root, GCGraphicsExposures, &values);

    // A cursor made of a 1x1 pixmap with nothing set in its mask shows nothing.
    static const char kEmptyBits[1] = {0};
    Pixmap empty = XCreateBitmapFromData(m_display, m_root, kEmptyBits, 1, 1);
    XColor black{};
    m_blankCursor = XCreatePixmapCursor(m_display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(m_display, empty);

    m_atoms.Load(m_display);
    m_sharedMemory = allowSharedMemory && XShmQueryExtension(m_display);

    // Held keys repeat as presses only, as on the platform, instead of release-press pairs.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(m_display, True, &detectable);
    return true;
}

X11Backend::~X11Backend() {
    *m_alive = false;
    if (m_lost) {
        // The server is gone: any Xlib call would fail. The kernel releases the socket.
        return;
    }
    for (auto& [id, window] : m_windows) {
        ReleaseInput(*window);
        window->image.reset();
        XDestroyWindow(m_display, id);
    }
    m_windows.clear();
    for (auto& [parent, count] : m_watchedParents) {
        XSelectInput(m_display, parent, NoEventMask);
    }
    if (m_blankCursor != None) {
        XFreeCursor(m_display, m_blankCursor);
    }
    if (m_gc != nullptr) {
        XFreeGC(m_display, m_gc);
    }
    XCloseDisplay(m_display);
}

int X11Backend::ScreenWidth() { return DisplayWidth(m_display, m_screen); }

int X11Backend::ScreenHeight() { return DisplayHeight(m_display, m_screen); }

X11Backend::NativeWindow* X11Backend::Find(NativeId id) {
    auto found = m_windows.find(Window(id));
    return found != m_windows.end() ? found->second.get() : nullptr;
}

bool X11Backend::AllocateImage(NativeWindow& window, int width, int height) {
    auto image = std::make_unique<X11PixelImage>();
    if (!image->Allocate(m_display, m_visual, m_depth, width, height, &m_sharedMemory)) {
        return false;
    }
    if (window.image) {
        // Keep what the buffer showed where old and new sizes overlap.
        const PixelBuffer from = window.image->buffer();
        const PixelBuffer to = image->buffer();
        const int rows = std::min(from.height, to.height);
        const int columns = std::min(from.width, to.width);
        for (int y = 0; y < rows; ++y) {
            std::memcpy(to.pixels + std::size_t(y) * std::size_t(to.stride),
                        from.pixels + std::size_t(y) * std::size_t(from.stride),
                        std::size_t(columns) * sizeof(std::uint32_t));
        }
    }
    window.image = std::move(image);
    return true;
}

NativeId X11Backend::CreateWindow(const WindowSpec& request) {
    if (m_lost) {
        return 0;
    }
    const int width = ClampSide(request.width);
    const int height = ClampSide(request.height);
    const int x = ClampPosition(request.x);
    const int y = ClampPosition(request.y);
    auto window = std::make_unique<NativeWindow>();
    window->foreignParent = Window(request.foreignParent);
    window->fullScreen = request.fullScreen && request.foreignParent == 0;
    window->topLevel = request.foreignParent == 0 && !window->fullScreen;
    window->fixedSize = request.fixedSize;
    window->x = x;
    window->y = y;

    XSetWindowAttributes attributes{};
    // No background: the server never paints over what we present, and an uncovered area
    // keeps the old pixels until the Expose repaint instead of flashing.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = m_colormap;
    attributes.bit_gravity = NorthWestGravity;
    attributes.override_redirect = window->fullScreen ? True : False;
    attributes.event_mask = window->foreignParent != None ? kChildMask : kTopLevelMask;
    const unsigned long mask =
        CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWOverrideRedirect | CWEventMask;
    const Window parent = window->foreignParent != None ? window->foreignParent : m_root;

    ErrorTrap trap(m_display);
    if (window->foreignParent != None) {
        // Watch first: a parent destroyed right after our check still reports it.
        WatchForeignParent(window->foreignParent);
    }
    window->id = XCreateWindow(m_display, parent, x, y, unsigned(width), unsigned(height), 0,
                               m_depth, InputOutput, m_visual, mask, &attributes);
    if (window->foreignParent != None && trap.Sync() != 0) {
        // The foreign parent does not exist (any more), or cannot hold our visual.
        UnwatchForeignParent(window->foreignParent);
        return 0;
    }
    if (!AllocateImage(*window, width, height)) {
        XDestroyWindow(m_display, window->id);
        if (window->foreignParent != None) {
            UnwatchForeignParent(window->foreignParent);
        }
        return 0;
    }

    if (window->topLevel) {
        SetTopLevelProperties(m_display, window->id, m_atoms, Window(request.transientFor));
        SetSizeHints(m_display, window->id, x, y, width, height, request.fixedSize);
        if (request.fixedSize) SetFixedFrameHints(m_display, window->id, m_atoms);
        SetWindowIcon(m_display, window->id, m_atoms, request.icons);
    }
    if (window->foreignParent == None) {
        SetProgramProperties(m_display, window->id, m_atoms);
        SetWindowTitle(m_display, window->id, m_atoms,
                       request.title.empty() ? kUntitledWindowName : request.title);
    }
    if (request.blankCursor) {
        XDefineCursor(m_display, window->id, m_blankCursor);
    }
    const NativeId id = window->id;
    m_windows.emplace(window->id, std::move(window));
    return id;
}

void X11Backend::DestroyWindow(NativeId id) {
    NativeWindow* window = Find(id);
    if (window == nullptr || m_lost) {
        return;
    }
    ReleaseInput(*window);
    window->image.reset();
    XDestroyWindow(m_display, window->id);
    const Window parent = window->foreignParent;
    m_windows.erase(Window(id));
    if (parent != None) {
        UnwatchForeignParent(parent);
    }
    XFlush(m_display);
}

void X11Backend::WatchForeignParent(Window parent) {
    if (m_watchedParents[parent]++ > 0) {
        return;
    }
    // Selecting input replaces this client's mask on the window: our own windows already
    // report their destruction, so only a truly foreign parent gets a mask of ours.
    if (m_windows.find(parent) == m_windows.end()) {
        XSelectInput(m_display, parent, StructureNotifyMask);
    }
}

void X11Backend::UnwatchForeignParent(Window parent) {
    auto found = m_watchedParents.find(parent);
    if (found == m_watchedParents.end() || --found->second > 0) {
        return;
    }
    m_watchedParents.erase(found);
    if (m_windows.find(parent) == m_windows.end()) {
        XSelectInput(m_display, parent, NoEventMask);
    }
}

void X11Backend::ShowWindow(NativeId id, bool show) {
    NativeWindow* window = Find(id);
    if (window == nullptr || m_lost) {
        return;
    }
    if (show) {
        XMapRaised(m_display, window->id);
        if (window->fullScreen) {
            GrabInput(*window);
            XSetInputFocus(m_display, window->id, RevertToParent, CurrentTime);
        }
    } else {
        ReleaseInput(*window);
        if (window->topLevel) {
            XWithdrawWindow(m_display, window->id, m_screen);
        } else {
            XUnmapWindow(m_display, window->id);
        }
        window->focusWanted = false;
    }
    XFlush(m_display);
}

void X11Backend::GrabInput(NativeWindow& window) {
    // The window is viewable once the server has processed the map request. A grab another
    // client holds is asked for again from NextEvent until the saver has both.
    XSync(m_display, False);
    window.grab.Take(m_display, window.id, MonotonicMs());
}

void X11Backend::ReleaseInput(NativeWindow& window) { window.grab.Release(m_display); }

long long X11Backend::RetryDueGrabs(long long deadline) {
    long long wake = deadline;
    if (m_lost) return wake;
    const long long now = MonotonicMs();
    for (auto& [id, window] : m_windows) {
        window->grab.RetryIfDue(m_display, now);
        if (window->grab.Pending() && (wake < 0 || window->grab.DueMs() < wake)) {
            wake = window->grab.DueMs();
        }
    }
    return wake;
}

void X11Backend::MoveWindow(NativeId id, int x, int y, int width, int height) {
    NativeWindow* window = Find(id);
    if (window == nullptr || m_lost) {
        return;
    }
    width = ClampSide(width);
    height = ClampSide(height);
    x = ClampPosition(x);
    y = ClampPosition(y);
    XMoveResizeWindow(m_display, window->id, x, y, unsigned(width), unsigned(height));
    window->x = x;
    window->y = y;
    if (window->topLevel) {
        SetSizeHints(m_display, window->id, x, y, width, height, window->fixedSize);
    }
    if (!window->image || window->image->width() != width || window->image->height() != height) {
        // On failure the old buffer stays: smaller than the window, but valid.
        AllocateImage(*window, width, height);
    }
    XFlush(m_display);
}

void X11Backend::SetTitle(NativeId id, const std::string& title) {
    NativeWindow* window = Find(id);
    if (window == nullptr || m_lost || window->foreignParent != None) {
        return;
    }
    SetWindowTitle(m_display, window->id, m_atoms, title);
    XFlush(m_display);
}

void X11Backend::SetBlankCursor(NativeId id, bool blank) {
    NativeWindow* window = Find(id);
    if (window == nullptr || m_lost) {
        return;
    }
    if (blank) {
        XDefineCursor(m_display, window->id, m_blankCursor);
    } else {
        XUndefineCursor(m_display, window->id);  // the parent's pointer shows through
    }
    XFlush(m_display);
}

void X11Backend::Activate(NativeId id) {
    NativeWindow* window = Find(id);
    if (window == nullptr || m_lost) {
        return;
    }
    XRaiseWindow(m_display, window->id);
    if (window->mapped) {
        XSetInputFocus(m_display, window->id, RevertToParent, CurrentTime);
    } else {
        // Focus can only go to a viewable window; a window manager may map it later.
        window->focusWanted = true;
    }
    XFlush(m_display);
}

bool X11Backend::QueryForeignWindow(NativeId id, int* width, int* height) {
    if (m_lost || id == 0 || id > 0xFFFFFFFFu) {
        return false;
    }
    XWindowAttributes attributes{};
    ErrorTrap trap(m_display);
    const Status status = XGetWindowAttributes(m_display, Window(id), &attributes);
    if (trap.Sync() != 0 || status == 0) {
        return false;
    }
    if (width != nullptr) *width = attributes.width;
    if (height != nullptr) *height = attributes.height;
    return true;
}

PixelBuffer X11Backend::WindowBuffer(NativeId id) {
    NativeWindow* window = Find(id);
    if (window == nullptr || !window->image) {
        return {};
    }
    return window->image->buffer();
}

void X11Backend::Present(NativeId id, const BRect* rects, int count) {
    NativeWindow* window = Find(id);
    if (window == nullptr || !window->image || m_lost || rects == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        window->image->Put(window->id, m_gc, rects[i]);
    }
    m_presented = m_presented || count > 0;
}

std::shared_ptr<SharedPixels> X11Backend::AllocateSharedPixels(int width, int height) {
    // Only where the window's pixels are the visual's own format can the server take them as
    // they are; any other visual goes through the window's buffer.
    if (m_lost || !X11SharedPixels::SuitsVisual(m_display, m_visual, m_depth)) return nullptr;
    return X11SharedPixels::Allocate(m_display, m_visual, m_depth, width, height, &m_sharedMemory,
                                     m_alive);
}

void X11Backend::PresentShared(NativeId id, const SharedPixels& source, const BRect* rects,
                               int count) {
    NativeWindow* window = Find(id);
    const auto* shared = dynamic_cast<const X11SharedPixels*>(&source);
    if (window == nullptr || shared == nullptr || m_lost || rects == nullptr) return;
    for (int i = 0; i < count; ++i) shared->Put(window->id, m_gc, rects[i]);
    m_presented = m_presented || count > 0;
}

void X11Backend::Flush() {
    if (m_lost) {
        return;
    }
    if (m_presented) {
        // One round trip for everything put since the last flush; afterwards the server has
        // read every shared buffer, so the caller may draw into them again.
        XSync(m_display, False);
        m_presented = false;
    } else {
        XFlush(m_display);
    }
}

bool X11Backend::ConnectionClosed() const {
    char byte = 0;
    const ssize_t received = recv(ConnectionNumber(m_display), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (received > 0) {
        return false;
    }
    if (received == 0) {
        return true;  // orderly end of stream: the server closed or died
    }
    return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

bool X11Backend::WaitForInput(long long deadline) {
    for (;;) {
        int timeout = -1;
        if (deadline >= 0) {
            const long long left = deadline - MonotonicMs();
            if (left <= 0) {
                return false;
            }
            timeout = int(std::min<long long>(left, 1 << 30));
        }
        // A stop signal wakes the wait through its pipe; no descriptor there is ignored.
        pollfd descriptors[2] = {{ConnectionNumber(m_display), POLLIN, 0},
                                 {StopSignalDescriptor(), POLLIN, 0}};
        const int ready = poll(descriptors, 2, timeout);
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return true;  // let the caller look at the connection itself
        }
    }
}

bool X11Backend::NextEvent(Event* event, int timeoutMs) {
    const long long deadline = timeoutMs < 0 ? -1 : MonotonicMs() + timeoutMs;
    for (;;) {
        if (TakeStopRequest()) {
            *event = Event{};
            event->type = EventType::StopRequested;
            return true;
        }
        const long long wake = RetryDueGrabs(deadline);
        if (!m_lost) {
            // Events Xlib already holds first; only then read, and only from a live connection,
            // because reading a closed one ends in Xlib's fatal I/O error.
            while (XEventsQueued(m_display, QueuedAlready) > 0) {
                XEvent xevent;
                XNextEvent(m_display, &xevent);
                if (Translate(xevent, event)) {
                    return true;
                }
            }
            m_lost = ConnectionClosed();
        }
        if (m_lost) {
            *event = Event{};
            event->type = EventType::ConnectionLost;
            return true;
        }
        if (XEventsQueued(m_display, QueuedAfterFlush) > 0) {
            continue;
        }
        if (!WaitForInput(wake) && wake == deadline) {
            return false;
        }
    }
}

bool X11Backend::Translate(XEvent& xevent, Event* event) {
    *event = Event{};
    switch (xevent.type) {
        case MotionNotify: {
            const XMotionEvent& motion = xevent.xmotion;
            if (!Find(motion.window)) return false;
            event->type = EventType::MouseMove;
            event->window = motion.window;
            event->x = motion.x;
            event->y = motion.y;
            event->rootX = motion.x_root;
            event->rootY = motion.y_root;
            event->modifiers = ModifiersFromState(motion.state);
            return true;
        }
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& button = xevent.xbutton;
            // Buttons 4 and up are the wheel and extra buttons: the platform has no use for them.
            if (!Find(button.window) || button.button < Button1 || button.button > Button3) {
                return false;
            }
            event->type = xevent.type == ButtonPress ? EventType::ButtonDown : EventType::ButtonUp;
            event->window = button.window;
            event->x = button.x;
            event->y = button.y;
            event->rootX = button.x_root;
            event->rootY = button.y_root;
            event->button = int(button.button);
            event->modifiers = ModifiersFromState(button.state);
            return true;
        }
        case KeyPress:
        case KeyRelease: {
            XKeyEvent& key = xevent.xkey;
            if (!Find(key.window)) return false;
            const KeyTranslation translation = TranslateKey(&key);
            event->type = xevent.type == KeyPress ? EventType::KeyDown : EventType::KeyUp;
            event->window = key.window;
            event->x = key.x;
            event->y = key.y;
            event->rootX = key.x_root;
            event->rootY = key.y_root;
            event->vk = translation.vk;
            event->text = translation.text;
            event->modifiers = translation.modifiers;
            return true;
        }
        case Expose: {
            const XExposeEvent& expose = xevent.xexpose;
            if (!Find(expose.window)) return false;
            event->type = kExposeEvent;
            event->window = expose.window;
            event->rect = {expose.x, expose.y, expose.width, expose.height};
            return true;
        }
        case FocusIn:
        case FocusOut:
            return TranslateFocus(xevent.xfocus, event);
        case ClientMessage: {
            const XClientMessageEvent& message = xevent.xclient;
            if (!Find(message.window) || message.message_type != m_atoms.wmProtocols ||
                message.format != 32 || Atom(message.data.l[0]) != m_atoms.wmDeleteWindow) {
                return false;
            }
            event->type = EventType::CloseRequest;
            event->window = message.window;
            return true;
        }
        case DestroyNotify:
            return TranslateDestroy(xevent.xdestroywindow, event);
        case ConfigureNotify: {
            // A parent of ours changed size (a host, a preview's window). Only the newest of a
            // burst counts: a window being dragged larger reports every step.
            const Window changed = xevent.xconfigure.window;
            if (xevent.xconfigure.event != changed ||
                m_watchedParents.find(changed) == m_watchedParents.end()) {
                return false;
            }
            while (XCheckTypedWindowEvent(m_display, changed, ConfigureNotify, &xevent)) {
            }
            event->type = EventType::Resized;
            event->window = changed;
            event->rect = {0, 0, xevent.xconfigure.width, xevent.xconfigure.height};
            return true;
        }
        case MapNotify: {
            NativeWindow* window = Find(xevent.xmap.window);
            if (window != nullptr && xevent.xmap.event == xevent.xmap.window) {
                window->mapped = true;
                if (window->focusWanted) {
                    window->focusWanted = false;
                    XSetInputFocus(m_display, window->id, RevertToParent, CurrentTime);
                }
            }
            return false;
        }
        case UnmapNotify: {
            NativeWindow* window = Find(xevent.xunmap.window);
            if (window != nullptr && xevent.xunmap.event == xevent.xunmap.window) {
                window->mapped = false;
            }
            return false;
        }
        case MappingNotify:
            // Tools like xdotool remap spare keycodes on the fly; look-ups must see the new map.
            XRefreshKeyboardMapping(&xevent.xmapping);
            return false;
        default:
            return false;
    }
}

bool X11Backend::TranslateFocus(const XFocusChangeEvent& focus, Event* event) {
    if (!Find(focus.window)) {
        return false;
    }
    // Grab and ungrab notifications are temporary focus loans (a menu, a key binding), and
    // the inferior/pointer details keep the window in the focus chain: none of them change
    // which window is active.
    if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) {
        return false;
    }
    if (focus.detail == NotifyInferior || focus.detail == NotifyPointer ||
        focus.detail == NotifyPointerRoot || focus.detail == NotifyDetailNone) {
        return false;
    }
    event->type = focus.type == FocusIn ? kFocusInEvent : kFocusOutEvent;
    event->window = focus.window;
    return true;
}

bool X11Backend::TranslateDestroy(const XDestroyWindowEvent& destroy, Event* event) {
    if (destroy.event != destroy.window) {
        return false;  // a substructure report; each window reports its own destruction
    }
    bool report = false;
    auto own = m_windows.find(destroy.window);
    if (own != m_windows.end()) {
        // Destroyed by someone else (its foreign parent went, another client): forget it
        // without a request of our own. The parent stays watched until it reports too.
        own->second->image.reset();
        m_windows.erase(own);
        report = true;
    }
    if (m_watchedParents.erase(destroy.window) > 0) {
        report = true;
    }
    if (!report) {
        return false;
    }
    event->type = EventType::Destroyed;
    event->window = destroy.window;
    return true;
}

bool X11Backend::GetPointer(int* x, int* y) {
    if (m_lost) {
        return false;
    }
    Window root = None;
    Window child = None;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(m_display, m_root, &root, &child, &rootX, &rootY, &windowX, &windowY,
                       &mask)) {
        return false;  // the pointer is on another screen
    }
    if (x != nullptr) *x = rootX;
    if (y != nullptr) *y = rootY;
    return true;
}

void X11Backend::SetPointer(int x, int y) {
    if (m_lost) {
        return;
    }
    XWarpPointer(m_display, None, m_root, 0, 0, 0, 0, x, y);
    XFlush(m_display);
}

bool X11Backend::CaptureDrawable(Drawable drawable, int x, int y, int width, int height,
                                 const BRect& bounds, std::uint32_t* out) {
    if (m_lost || out == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    const BRect wanted{x, y, width, height};
    const BRect readable = Intersect(wanted, bounds);
    if (readable.w <= 0) {
        return false;
    }
    ErrorTrap trap(m_display);
    XImage* image = XGetImage(m_display, drawable, readable.x, readable.y, unsigned(readable.w),
                              unsigned(readable.h), AllPlanes, ZPixmap);
    if (trap.Sync() != 0 || image == nullptr) {
        if (image != nullptr) {
            XDestroyImage(image);
        }
        return false;
    }
    std::fill(out, out + std::size_t(width) * std::size_t(height), 0u);
    std::uint32_t* first =
        out + std::size_t(readable.y - y) * std::size_t(width) + std::size_t(readable.x - x);
    const ChannelMasks fallback{m_visual->red_mask, m_visual->green_mask, m_visual->blue_mask};
    const bool converted = ReadImagePixels(image, fallback, first, width);
    XDestroyImage(image);
    return converted;
}

bool X11Backend::CaptureScreen(int x, int y, int width, int height, std::uint32_t* out) {
    // Parts outside the screen cannot be read and come back black.
    return CaptureDrawable(m_root, x, y, width, height, {0, 0, ScreenWidth(), ScreenHeight()}, out);
}

bool X11Backend::CaptureWindow(NativeId id, int width, int height, std::uint32_t* out) {
    if (m_lost || id == 0 || id > 0xFFFFFFFFu) {
        return false;
    }
    const Window window = Window(id);
    XWindowAttributes attributes{};
    Window child = None;
    int screenX = 0, screenY = 0;
    {
        ErrorTrap trap(m_display);
        const Status status = XGetWindowAttributes(m_display, window, &attributes);
        XTranslateCoordinates(m_display, window, m_root, 0, 0, &screenX, &screenY, &child);
        if (trap.Sync() != 0 || status == 0 || attributes.map_state != IsViewable) {
            return false;  // gone, or not shown: an unviewable window has no pixels to read
        }
    }
    // Only the part of the window that is inside it and on the screen can be read.
    const BRect inWindow{0, 0, attributes.width, attributes.height};
    const BRect onScreen{-screenX, -screenY, ScreenWidth(), ScreenHeight()};
    return CaptureDrawable(window, 0, 0, width, height, Intersect(inWindow, onScreen), out);
}

std::uint32_t X11Backend::TickCount() { return static_cast<std::uint32_t>(MonotonicMs()); }

std::string X11Backend::DesktopResources() {
    // The root window's RESOURCE_MANAGER as Xlib read it when the connection opened.
    const char* resources = m_lost ? nullptr : XResourceManagerString(m_display);
    return resources != nullptr ? resources : "";
}

NativeId X11Backend::RootWindowId() { return m_lost ? 0 : NativeId(m_root); }

bool X11Backend::CaptureHostScreenshot(NativeId id, int width, int height, std::uint32_t* out) {
    if (m_lost || id == 0 || id > 0xFFFFFFFFu) {
        return false;
    }
    const Pixmap picture = ReadScreenshotProperty(m_display, Window(id));
    if (picture == None) {
        return false;
    }
    Window root = None;
    int x = 0, y = 0;
    unsigned pictureWidth = 0, pictureHeight = 0, border = 0, depth = 0;
    {
        ErrorTrap trap(m_display);
        const Status status = XGetGeometry(m_display, picture, &root, &x, &y, &pictureWidth,
                                           &pictureHeight, &border, &depth);
        if (trap.Sync() != 0 || status == 0) {
            return false;  // the host freed it meanwhile
        }
    }
    return CaptureDrawable(picture, 0, 0, width, height,
                           {0, 0, int(pictureWidth), int(pictureHeight)}, out);
}

}  // namespace backend::x11
