// The window manager's state: registered classes and the table of windows behind each HWND.
// Internal to platform/win; program code uses the functions of WinUser.h.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Surface.h"
#include "platform/backend/Backend.h"
#include "platform/win/WinTypes.h"
#include "platform/win/WinUser.h"
#include "platform/win/window/DirtyRegion.h"
#include "platform/win/window/WindowBacking.h"
#include "platform/win/window/WindowPixels.h"

namespace win {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

// A native window's pixels at display depth and the rectangles waiting to be presented.
struct NativeSurface {
    backend::NativeId id = 0;
    WindowPixels pixels;
    // Keeps the wrapped buffer allocated until this surface goes or wraps another: the backend
    // may forget the window first (another client destroyed it, its parent went), while its
    // teardown here still draws (a memory DC letting go of a bitmap copies it to the window).
    std::shared_ptr<const void> pixelOwner;
    DirtyRegion dirty;      // device pixels
    WindowBacking backing;  // where the pixels are a bitmap's or the screen's
    int scale = 1;          // device pixels per pixel: above 1 for dialogs on HiDPI desktops
};

struct Window {
    HWND handle = nullptr;
    const WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    LONG_PTR userData = 0;
    std::string text;

    HWND parent = nullptr;       // own or foreign window for a child; null for a top-level window
    HWND owner = nullptr;        // top-level windows owned by another (dialogs, message boxes)
    std::vector<HWND> children;  // z-order: first is topmost, which is creation order

    RECT rect{};  // position and size: in the parent's client area, or on the screen
    bool visible = false;
    bool enabled = true;
    bool foreign = false;  // another program's native window, named by its id
    bool created = false;  // WM_CREATE has been answered
    bool destroying = false;

    bool hasUpdate = false;
    bool beganPaint = false;  // BeginPaint ran while the current WM_PAINT was handled
    bool updateErase = false;
    RECT update{};

    std::unique_ptr<NativeSurface> native;  // set for windows that are native in the backend
};

class WindowTable {
public:
    static WindowTable& Get();

    // Classes.
    ATOM Register(const WNDCLASS& wc);
    const WindowClass* FindClass(const char* name) const;

    // Windows.
    Window* Find(HWND hwnd);
    Window* Create();                 // a new entry with a fresh handle
    Window* AdoptForeign(HWND hwnd);  // a foreign native window, looked up in the backend
    void Remove(HWND hwnd);
    std::vector<HWND> TopLevels() const;  // creation order
    // The same into `out`, whose memory a caller that asks every frame keeps.
    void CollectTopLevels(std::vector<HWND>* out) const;
    HWND Desktop() const { return m_desktop; }

    // The native window whose pixels `w` draws into, and w's client origin within it.
    Window* NativeAncestor(Window* w, int* originX, int* originY);
    // The window's visible client area in its own client coordinates (empty when hidden).
    RECT VisibleClientRect(Window* w);
    bool IsShown(Window* w);  // visible itself and every ancestor visible

    // The deepest enabled, visible child of `w` at a point in w's client coordinates (or w).
    Window* ChildAt(Window* w, POINT pt);

private:
    WindowTable();
    std::map<std::string, std::unique_ptr<WindowClass>> m_classes;  // key: lower-cased name
    std::map<std::uintptr_t, std::unique_ptr<Window>> m_windows;
    // The window Find found last: drawing asks for the same window many times a frame.
    struct LastFound {
        HWND handle = nullptr;
        Window* window = nullptr;
    };
    LastFound m_lastFound;
    std::vector<HWND> m_order;  // creation order of all own windows
    std::uintptr_t m_nextSerial = 2;
    HWND m_desktop = nullptr;
};

// Handles of own windows live above 32 bits, so they never collide with X window ids, which the
// command line can name.
constexpr std::uintptr_t kOwnHandleBase = std::uintptr_t(1) << 32;

inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace win
