// X11 backend: native windows. Top-level windows for the window manager, the full-screen saver
// (override-redirect, raised, input grabbed), children of a foreign window, and their pixel
// buffers.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/backend/x11/X11Backend.h"
#include "platform/backend/x11/X11Clock.h"
#include "platform/backend/x11/X11ErrorTrap.h"
#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

namespace {

constexpr long kInputMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | FocusChangeMask;
// A preview child only shows pictures: its input stays with the window that hosts it.
constexpr long kChildMask = ExposureMask | StructureNotifyMask;
constexpr long kTopLevelMask = kChildMask | kInputMask;

// The protocol carries sizes and positions in 16 bits; anything larger is an X error that
// would end the program, so sizes are clamped to what a server can make.
constexpr int kMaxWindowSide = 32767;

int ClampSide(int side) { return std::clamp(side, 1, kMaxWindowSide); }

int ClampPosition(int position) { return std::clamp(position, -32768, 32767); }

}  // namespace

bool X11Backend::AllocateImage(NativeWindow& window, int width, int height) {
    auto image = std::make_shared<X11PixelImage>(m_alive);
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

}  // namespace backend::x11
