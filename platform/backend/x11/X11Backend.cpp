// X11 backend: Backend over Xlib with MIT-SHM; this file opens the connection and presents and
// captures pixels. One connection, one screen, the default visual (any true colour; the program's
// 0x00RRGGBB pixels are converted to it when they differ). Windows are in X11Windows.cpp, events
// and the pointer in X11Events.cpp.
#include "platform/backend/x11/X11Backend.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "platform/backend/x11/X11Clock.h"
#include "platform/backend/x11/X11ErrorTrap.h"
#include "platform/backend/x11/X11Headers.h"
#include "platform/backend/x11/X11HostScreenshot.h"
#include "platform/backend/x11/X11ImageReader.h"
#include "platform/backend/x11/X11SharedPixels.h"

namespace backend::x11 {

namespace {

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

PixelBuffer X11Backend::WindowBuffer(NativeId id) {
    NativeWindow* window = Find(id);
    if (window == nullptr || !window->image) {
        return {};
    }
    PixelBuffer buffer = window->image->buffer();
    buffer.owner = window->image;
    return buffer;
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
        m_frames.Count();
    } else {
        XFlush(m_display);
    }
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
    std::fill(out, out + std::size_t(width) * std::size_t(height), 0u);
    const ChannelMasks fallback{m_visual->red_mask, m_visual->green_mask, m_visual->blue_mask};
    // Read in bands of about a megabyte: one image of the whole screen would be held twice
    // while it arrives (by the connection and by Xlib), 66 MB more at 3840x2160. The server is
    // grabbed across several bands, so that they show one moment as a single image would.
    constexpr std::size_t kBandBytes = std::size_t(1) << 20;
    const int bandRows =
        int(std::clamp<std::size_t>(kBandBytes / (std::size_t(readable.w) * 4), 1, 1 << 16));
    const bool grab = readable.h > bandRows;
    if (grab) {
        XGrabServer(m_display);
    }
    bool read = true;
    for (int top = readable.y; read && top < readable.y + readable.h; top += bandRows) {
        const int rows = std::min(bandRows, readable.y + readable.h - top);
        ErrorTrap trap(m_display);
        XImage* image = XGetImage(m_display, drawable, readable.x, top, unsigned(readable.w),
                                  unsigned(rows), AllPlanes, ZPixmap);
        if (trap.Sync() != 0 || image == nullptr) {
            read = false;
        } else {
            std::uint32_t* first =
                out + std::size_t(top - y) * std::size_t(width) + std::size_t(readable.x - x);
            read = ReadImagePixels(image, fallback, first, width);
        }
        if (image != nullptr) {
            XDestroyImage(image);
        }
    }
    if (grab) {
        XUngrabServer(m_display);
        XFlush(m_display);
        // The bands came and went through the heap, which keeps what was freed: give it back.
        malloc_trim(0);
    }
    return read;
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
