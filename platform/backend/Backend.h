// The one interface between the platform layer and a real (or simulated) display.
// Implementations: backend/x11 (Xlib, MIT-SHM), backend/win32 (USER32, GDI32) and
// backend/headless (in-memory, for tests).
// Only native windows live here: top-level windows and a child of a foreign window. Controls and
// other child windows are drawn by the platform into their native ancestor's pixel buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace backend {

// A native window: an X window id on X11, a table key on the headless backend.
using NativeId = std::uint64_t;

struct BRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A native window's pixels, 0x00RRGGBB, top row first. The backend draws on them only while the
// window lives at this size, but the memory stays valid for as long as anyone holds `owner`:
// the window can go (another client destroys it, its parent goes) or be resized between two
// events, and whoever still writes to the old pixels during its own teardown writes to memory
// that is still there instead of memory already freed.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;                     // in pixels
    std::shared_ptr<const void> owner;  // keeps `pixels` allocated
};

// Pixel memory, 0x00RRGGBB, that the display can present from directly (shared memory with the
// X server), so that a bitmap copied to a window need not be copied again first. It lives as
// long as anyone holds it, even past its backend.
class SharedPixels {
public:
    virtual ~SharedPixels() = default;
    std::uint32_t* pixels = nullptr;  // zero-filled (black) at first
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels
};

enum class EventType {
    None,
    MouseMove,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    Expose,          // rect: area of the window to repaint
    CloseRequest,    // the window manager's close box
    FocusIn,         // the window became the active one
    FocusOut,        // the window lost activation
    Destroyed,       // a watched foreign window (or an own window's parent) went away
    ConnectionLost,  // the display is gone: the program must end
    Resized,         // a watched foreign window (a parent of ours) changed size: rect.w, rect.h
    StopRequested,   // a stop signal arrived (see StopSignals.h)
    CaptionExpose,   // the caption in a title bar of the backend's own is to be painted again
};

// Modifier bits of Event::modifiers.
constexpr unsigned kModShift = 1;
constexpr unsigned kModCtrl = 2;
constexpr unsigned kModAlt = 4;

struct Event {
    EventType type = EventType::None;
    NativeId window = 0;
    int x = 0, y = 0;          // pointer position in window coordinates
    int rootX = 0, rootY = 0;  // pointer position in screen coordinates
    int button = 0;            // 1 left, 2 middle, 3 right
    unsigned vk =
        0;  // virtual-key code (backend::key values, letters and digits as upper-case ASCII)
    unsigned modifiers = 0;  // kMod* state at the time of the event
    char32_t text = 0;       // the character a key press produces, 0 when none
    BRect rect;              // Expose
};

// One image of a window's icon for the window manager: 0xAARRGGBB, top row first.
struct IconImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

struct WindowSpec {
    int x = 0, y = 0, width = 1, height = 1;  // screen position, or position in the foreign parent
    std::string title;
    bool fullScreen = false;     // override-redirect over the whole screen, raised, input grabbed
    bool blankCursor = false;    // no visible pointer over the window
    NativeId transientFor = 0;   // owner for dialogs and message boxes
    NativeId foreignParent = 0;  // create as a child of this foreign native window
    bool fixedSize = true;       // dialogs and savers are not resizable
    int deviceScale = 1;         // device pixels per pixel of the program (the dialogs' scale)
    // The program's icon at its sizes, for the window manager of a top-level window.
    std::vector<IconImage> icons;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* Name() const = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;

    // Windows. CreateWindow returns 0 on failure. Windows start hidden.
    virtual NativeId CreateWindow(const WindowSpec& request) = 0;
    virtual void DestroyWindow(NativeId id) = 0;
    virtual void ShowWindow(NativeId id, bool show) = 0;
    virtual void MoveWindow(NativeId id, int x, int y, int width, int height) = 0;
    virtual void SetTitle(NativeId id, const std::string& title) = 0;
    virtual void SetBlankCursor(NativeId id, bool blank) = 0;
    virtual void Activate(NativeId id) = 0;  // raise and give keyboard focus

    // Foreign windows (another program's, named by the command line).
    // True when the id names an existing window; its client size is stored.
    virtual bool QueryForeignWindow(NativeId id, int* width, int* height) = 0;

    // Pixels: draw into the buffer, then Present the changed rectangles, then Flush once.
    virtual PixelBuffer WindowBuffer(NativeId id) = 0;
    virtual void Present(NativeId id, const BRect* rects, int count) = 0;
    virtual void Flush() = 0;  // sends everything presented since the last flush, one round trip

    // Shared pixels (null when the display has none to offer), and presenting rectangles of them
    // onto a window at the same coordinates, as Present does from the window's own buffer. Until
    // the Flush that sends them, the shared pixels must not change.
    virtual std::shared_ptr<SharedPixels> AllocateSharedPixels(int, int) { return nullptr; }
    virtual void PresentShared(NativeId, const SharedPixels&, const BRect*, int) {}
    // Before the program changes shared pixels: a display that may still be reading them (one
    // that shows them in place) lets go of them first.
    virtual void TakeBackSharedPixels(const SharedPixels&) {}

    // A title bar the backend draws above a window's client area (a display that leaves a
    // window's frame to the program): the part of it that carries the caption, in device pixels,
    // cleared to the bar's colour (a dark one: the caption goes on it in white). Empty when the
    // window has no such bar. The backend sends CaptionExpose when the bar is new or the title
    // changed; the window layer then paints the caption here and calls PresentTitleBar.
    virtual PixelBuffer TitleBarCaption(NativeId) { return {}; }
    virtual void PresentTitleBar(NativeId) {}

    // Input. Waits up to timeoutMs (negative: no limit) for an event; false when none came.
    virtual bool NextEvent(Event* event, int timeoutMs) = 0;
    virtual bool GetPointer(int* x, int* y) = 0;  // screen coordinates
    virtual void SetPointer(int x, int y) = 0;

    // Copies of what is shown: the screen (root window) or a foreign window, 0x00RRGGBB,
    // width * height pixels, top row first. False when they cannot be read.
    virtual bool CaptureScreen(int x, int y, int width, int height, std::uint32_t* out) = 0;
    virtual bool CaptureWindow(NativeId id, int width, int height, std::uint32_t* out) = 0;

    // The desktop's X resources as text ("Xft.dpi:\t192\n..."), empty when there are none.
    virtual std::string DesktopResources() { return {}; }
    // The system's dots per inch where the system has one setting for them (Windows); 0 where
    // the desktop says it otherwise.
    virtual int SystemDpi() { return 0; }

    // The window that has the user's attention, when it is another program's (0 otherwise or
    // where the system cannot tell): the owner a settings dialog started without one takes.
    virtual NativeId ForegroundWindow() { return 0; }

    // The full-screen run where each output needs a window, and so a process, of its own
    // (Wayland): with more than one output, runs this program with `arguments` once per output,
    // waits for the first copy to end (or a stop signal), stops the others and returns the status
    // to end with. -1 where this process shows the saver itself: one output, one output's copy,
    // or a display whose full-screen window covers every output.
    virtual int RunFullScreenPerOutput(const std::vector<std::string>&) { return -1; }
    // In one output's copy, a number that tells its output from the other copies' (1, 2, ...);
    // 0 elsewhere.
    virtual std::uint64_t OutputKey() { return 0; }

    // Milliseconds of a monotonic clock, wrapping at 32 bits.
    virtual std::uint32_t TickCount() = 0;

    // Screen-saver hosts. The screen's root window (0 when there is none), and the desktop
    // picture a host left on its window (XScreenSaver's _SCREENSAVER_SCREENSHOT), width * height
    // pixels as for the captures, black where the picture is smaller; false when there is none.
    virtual NativeId RootWindowId() { return 0; }
    virtual bool CaptureHostScreenshot(NativeId, int, int, std::uint32_t*) { return false; }
};

// The process's backend, opened on first use: ORVANDEL_BACKEND selects "x11", "wayland" (Linux:
// the default when WAYLAND_DISPLAY is set, else x11), "win32" (the default on Windows) or
// "headless". If the display cannot be opened, one line goes to standard error and the process
// exits with status 1.
Backend& Current();

// Says, before the backend opens, that this run names X windows (a preview's parent, a hack's
// host): on a Wayland desktop it then opens X11 (XWayland) unless ORVANDEL_BACKEND says otherwise.
void PreferX11();

// The backend a run opens: `setting` (ORVANDEL_BACKEND) when it is given, else the system's own
// display: on Linux Wayland when `waylandDisplay` (WAYLAND_DISPLAY) names one and the run names
// no X windows, else X11. Empty when `setting` names no backend this system has.
std::string ChooseBackendName(const char* setting, const char* waylandDisplay, bool namesXWindows);

// True once Current() has opened a backend.
bool IsOpen();

// Replaces the process's backend (tests install a headless one of their own); returns the old one.
std::unique_ptr<Backend> Install(std::unique_ptr<Backend> backend);

// Factories, defined by each implementation. Return null with a reason on failure.
std::unique_ptr<Backend> CreateX11Backend(std::string* error);
std::unique_ptr<Backend> CreateWaylandBackend(std::string* error);
std::unique_ptr<Backend> CreateWin32Backend(std::string* error);
std::unique_ptr<Backend> CreateHeadlessBackend();

}  // namespace backend
