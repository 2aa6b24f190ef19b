// Win32 backend: native windows. Top-level windows with their owner (dialogs, message boxes), the
// full-screen saver (topmost over the whole virtual screen, input taken), children of a foreign
// window (the preview), and their pixel buffers.
#include <algorithm>
#include <cstring>

#include "platform/backend/win32/Win32Backend.h"
#include "platform/backend/win32/Win32Text.h"

namespace backend::win32 {

namespace {

constexpr int kMaxWindowSide = 32767;

int ClampSide(int side) { return std::clamp(side, 1, kMaxWindowSide); }

HWND HandleOf(NativeId id) { return reinterpret_cast<HWND>(std::uintptr_t(id)); }

NativeId IdOf(HWND hwnd) { return NativeId(reinterpret_cast<std::uintptr_t>(hwnd)); }

}  // namespace

RECT Win32Backend::OuterRect(const NativeWindow& window, int x, int y, int width,
                             int height) const {
    if (window.foreignParent) return RECT{x, y, x + width, y + height};  // in the parent
    RECT rect{x + m_originX, y + m_originY, x + m_originX + width, y + m_originY + height};
    // The system's frame goes round the client area that the layer above places and fills.
    if (!window.fullScreen) AdjustWindowRectEx(&rect, window.style, FALSE, window.exStyle);
    return rect;
}

bool Win32Backend::Reallocate(NativeWindow& window, int width, int height) {
    const DibPixels& old = *window.pixels;
    if (old.width() == width && old.height() == height) return true;
    auto fresh = std::make_shared<DibPixels>();
    if (!fresh->Allocate(width, height)) return false;
    // Keep what the buffer showed where old and new sizes overlap.
    const int rows = std::min(height, old.height());
    const int columns = std::min(width, old.width());
    for (int y = 0; y < rows; ++y)
        std::memcpy(fresh->pixels() + std::size_t(y) * std::size_t(width),
                    old.pixels() + std::size_t(y) * std::size_t(old.width()),
                    std::size_t(columns) * sizeof(std::uint32_t));
    window.pixels = std::move(fresh);
    return true;
}

NativeId Win32Backend::CreateWindow(const WindowSpec& request) {
    const int width = ClampSide(request.width);
    const int height = ClampSide(request.height);
    auto window = std::make_unique<NativeWindow>();
    HWND parent = nullptr;
    if (request.foreignParent) {
        parent = HandleOf(request.foreignParent);
        if (!IsWindow(parent)) return 0;
        window->foreignParent = parent;
        // A preview only shows pictures: the window that hosts it keeps the input.
        window->style = WS_CHILD | WS_CLIPSIBLINGS | WS_DISABLED;
    } else if (request.fullScreen) {
        window->fullScreen = true;
        window->style = WS_POPUP;
        window->exStyle = WS_EX_TOPMOST;
    } else {
        window->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
        if (!request.fixedSize) window->style |= WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        HWND owner = HandleOf(request.transientFor);
        if (owner && IsWindow(owner)) {
            parent = owner;  // for a top-level window, its owner
            if (!Find(owner)) window->foreignOwner = owner;
        } else {
            window->exStyle |= WS_EX_APPWINDOW;
        }
    }
    window->blankCursor = request.blankCursor;
    const RECT outer = OuterRect(*window, request.x, request.y, width, height);
    const std::wstring title = WideText(request.title);
    HWND hwnd = CreateWindowExW(window->exStyle, MAKEINTATOM(m_class), title.c_str(), window->style,
                                outer.left, outer.top, outer.right - outer.left,
                                outer.bottom - outer.top, parent, nullptr, m_instance, nullptr);
    if (!hwnd) return 0;
    window->hwnd = hwnd;
    if (!window->pixels->Allocate(width, height)) {
        ::DestroyWindow(hwnd);
        return 0;
    }
    if (window->foreignOwner) {
        // Modal to another program's window, as its settings dialog is to the Screen Saver
        // Settings: that window takes no input while ours exists.
        window->ownerWasEnabled = IsWindowEnabled(window->foreignOwner) != FALSE;
        if (window->ownerWasEnabled) EnableWindow(window->foreignOwner, FALSE);
    }
    m_windows.emplace(hwnd, std::move(window));
    return IdOf(hwnd);
}

void Win32Backend::Forget(HWND hwnd) {
    auto found = m_windows.find(hwnd);
    if (found == m_windows.end()) return;
    NativeWindow& window = *found->second;
    if (GetCapture() == hwnd) ReleaseCapture();
    // The owner comes back before the window goes, so that the system hands it the activation.
    if (window.foreignOwner && window.ownerWasEnabled && IsWindow(window.foreignOwner))
        EnableWindow(window.foreignOwner, TRUE);
    m_windows.erase(found);
}

void Win32Backend::DestroyWindow(NativeId id) {
    NativeWindow* window = Find(id);
    if (!window) return;
    HWND hwnd = window->hwnd;
    window->destroying = true;
    Forget(hwnd);
    ::DestroyWindow(hwnd);
}

void Win32Backend::TakeInput(NativeWindow& window) {
    // Topmost over everything, the foreground window with the keyboard focus, and the mouse
    // captured: the first input of any kind reaches the saver.
    SetWindowPos(window.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window.hwnd);
    SetFocus(window.hwnd);
    SetCapture(window.hwnd);
}

void Win32Backend::ShowWindow(NativeId id, bool show) {
    NativeWindow* window = Find(id);
    if (!window) return;
    if (show) {
        // Showing does not activate: the layer above asks for that with Activate.
        ::ShowWindow(window->hwnd, SW_SHOWNA);
        if (window->fullScreen) TakeInput(*window);
    } else {
        if (GetCapture() == window->hwnd) ReleaseCapture();
        ::ShowWindow(window->hwnd, SW_HIDE);
    }
}

void Win32Backend::MoveWindow(NativeId id, int x, int y, int width, int height) {
    NativeWindow* window = Find(id);
    if (!window) return;
    width = ClampSide(width);
    height = ClampSide(height);
    const RECT outer = OuterRect(*window, x, y, width, height);
    SetWindowPos(window->hwnd, nullptr, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // On failure the old buffer stays: smaller than the window, but valid.
    Reallocate(*window, width, height);
}

void Win32Backend::SetTitle(NativeId id, const std::string& title) {
    NativeWindow* window = Find(id);
    if (!window || window->foreignParent) return;
    SetWindowTextW(window->hwnd, WideText(title).c_str());
}

void Win32Backend::SetBlankCursor(NativeId id, bool blank) {
    NativeWindow* window = Find(id);
    if (!window) return;
    window->blankCursor = blank;
    POINT pointer{};
    if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == window->hwnd)
        SetCursor(blank ? nullptr : m_arrow);
}

void Win32Backend::Activate(NativeId id) {
    NativeWindow* window = Find(id);
    if (!window || window->foreignParent) return;
    BringWindowToTop(window->hwnd);
    SetForegroundWindow(window->hwnd);
    SetFocus(window->hwnd);
}

bool Win32Backend::QueryForeignWindow(NativeId id, int* width, int* height) {
    HWND hwnd = HandleOf(id);
    RECT client{};
    if (!id || !IsWindow(hwnd) || !GetClientRect(hwnd, &client)) return false;
    if (width) *width = client.right - client.left;
    if (height) *height = client.bottom - client.top;
    return true;
}

}  // namespace backend::win32
