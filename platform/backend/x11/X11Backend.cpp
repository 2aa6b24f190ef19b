// X11 backend: Backend over Xlib with MIT-SHM; this file opens the connection and presents and
// captures pixels. One connection, one screen, the default visual (any true colour; the program's
// 0x00RRGGBB pixels are converted to it when they differ). Windows are in X11Windows.cpp, events
// and the pointer in X11Events.cpp.
#include "platform/backend/x11/X11Backend.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "platform/backend/x11/X11Clock.h"
#include "platform/backend/x11/X11DesktopGrabPreference.h"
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

bool X11Backend::CaptureDrawable(const CaptureSource& source, int x, int y, int width, int height,
                                 std::uint32_t* out) {
    if (m_lost || out == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    const BRect wanted{x, y, width, height};
    const BRect readable = Intersect(wanted, source.bounds);
    if (readable.w <= 0) {
        return false;
    }
    std::fill(out, out + std::size_t(width) * std::size_t(height), 0u);
    // A window changes while it is read: one copy request takes what it shows at one moment into
    // a pixmap of ours, which is then read at leisure. The server is never grabbed, so a reader
    // stopped half-way holds up no other client. A pixmap source is read as it is.
    Drawable from = source.drawable;
    int fromX = readable.x, fromY = readable.y;
    Pixmap still = None;
    if (source.isWindow) {
        still = SnapshotWindowArea(source.drawable, source.depth, readable);
        if (still != None) {
            from = still;
            fromX = 0;
            fromY = 0;
        }
    }
    // Read in bands of about a megabyte: one image of the whole screen would be held twice
    // while it arrives (by the connection and by Xlib), 66 MB more at 3840x2160.
    constexpr std::size_t kBandBytes = std::size_t(1) << 20;
    const int bandRows =
        int(std::clamp<std::size_t>(kBandBytes / (std::size_t(readable.w) * 4), 1, 1 << 16));
    bool read = true;
    for (int top = 0; read && top < readable.h; top += bandRows) {
        const int rows = std::min(bandRows, readable.h - top);
        ErrorTrap trap(m_display);
        XImage* image = XGetImage(m_display, from, fromX, fromY + top, unsigned(readable.w),
                                  unsigned(rows), AllPlanes, ZPixmap);
        if (trap.Sync() != 0 || image == nullptr) {
            read = false;
        } else {
            std::uint32_t* first = out + std::size_t(readable.y + top - y) * std::size_t(width) +
                                   std::size_t(readable.x - x);
            read = ReadImagePixels(image, source.masks, first, width);
        }
        if (image != nullptr) {
            XDestroyImage(image);
        }
    }
    if (still != None) {
        XFreePixmap(m_display, still);
        XFlush(m_display);
    }
    if (readable.h > bandRows) {
        // The bands came and went through the heap, which keeps what was freed: give it back.
        malloc_trim(0);
    }
    return read;
}

Pixmap X11Backend::SnapshotWindowArea(Drawable window, int depth, const BRect& area) {
    ErrorTrap trap(m_display);
    const Pixmap still =
        XCreatePixmap(m_display, m_root, unsigned(area.w), unsigned(area.h), unsigned(depth));
    XGCValues values{};
    values.subwindow_mode = IncludeInferiors;  // what the children show, too
    values.graphics_exposures = False;
    GC gc = XCreateGC(m_display, still, GCSubwindowMode | GCGraphicsExposures, &values);
    XCopyArea(m_display, window, still, gc, area.x, area.y, unsigned(area.w), unsigned(area.h), 0,
              0);
    XFreeGC(m_display, gc);
    if (trap.Sync() != 0) {
        // No room in the server for the copy, or a window it cannot copy: read the window itself.
        XFreePixmap(m_display, still);
        trap.Sync();
        return None;
    }
    return still;
}

ChannelMasks X11Backend::MasksOfDepth(int depth) const {
    if (depth == m_depth) {
        return {m_visual->red_mask, m_visual->green_mask, m_visual->blue_mask};
    }
    // A true-colour visual of that depth on the screen says how its pixels are laid out.
    XVisualInfo info{};
    if (XMatchVisualInfo(m_display, m_screen, depth, TrueColor, &info)) {
        return {info.red_mask, info.green_mask, info.blue_mask};
    }
    // Else the layout every server uses for that depth.
    switch (depth) {
        case 15:
            return {0x7C00, 0x03E0, 0x001F};
        case 16:
            return {0xF800, 0x07E0, 0x001F};
        case 24:
        case 32:
            return {0xFF0000, 0x00FF00, 0x0000FF};
        case 30:
            return {0x3FF00000, 0x000FFC00, 0x000003FF};
        default:
            return {};  // no colour channels: not read
    }
}

bool X11Backend::CaptureScreen(int x, int y, int width, int height, std::uint32_t* out) {
    // Parts outside the screen cannot be read and come back black.
    const CaptureSource screen{
        m_root, true, m_depth, {0, 0, ScreenWidth(), ScreenHeight()}, MasksOfDepth(m_depth)};
    return CaptureDrawable(screen, x, y, width, height, out);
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
    // A window of another visual says how its pixels are laid out in the image it gives.
    const CaptureSource source{window, true, attributes.depth, Intersect(inWindow, onScreen),
                               MasksOfDepth(attributes.depth)};
    return CaptureDrawable(source, 0, 0, width, height, out);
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
    // The daemon leaves the picture whatever the user chose; showing it is up to the hack.
    if (!DesktopGrabsAllowed(m_display)) {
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
    // An image of a pixmap carries no channel masks: they follow from the pixmap's depth, which
    // need not be the screen's.
    const CaptureSource source{picture,
                               false,
                               int(depth),
                               {0, 0, int(pictureWidth), int(pictureHeight)},
                               MasksOfDepth(int(depth))};
    return CaptureDrawable(source, 0, 0, width, height, out);
}

}  // namespace backend::x11
