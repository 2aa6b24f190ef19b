// The host window: placing our top-level windows inside it, its size as the screen's, its
// desktop picture, and the events that end a hosted run or follow a host's new size; the choice
// of an X display for runs that name X windows, and the full-screen run on each output.
#include "platform/win/window/HostWindow.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Blit.h"
#include "gfx/Surface.h"
#include "platform/backend/Backend.h"
#include "platform/backend/StopSignals.h"
#include "platform/win/WinUser.h"
#include "platform/win/window/WindowTable.h"

namespace win {

namespace {

struct HostState {
    HWND host = nullptr;
    int width = 0;
    int height = 0;
    HostResizeProc resizeProc = nullptr;
};

HostState& State() {
    static HostState state;
    return state;
}

backend::NativeId IdOf(HWND hwnd) {
    return backend::NativeId(reinterpret_cast<std::uintptr_t>(hwnd));
}

HWND HandleOf(backend::NativeId id) { return reinterpret_cast<HWND>(std::uintptr_t(id)); }

void BecomeHost(HWND host, int width, int height) {
    HostState& s = State();
    s.host = host;
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    // A screen-saver host stops its hack with a signal: the run then ends as a close would.
    backend::CatchStopSignals();
}

// Destroys every window of ours (the host's children go with the scene; the host itself is
// another program's, or ours and destroyed with the backend) and ends the message loop.
void EndHostedRun() {
    WindowTable& table = WindowTable::Get();
    for (HWND h : table.TopLevels()) {
        if (table.Find(h)) DestroyWindow(h);
    }
    PostQuitMessage(0);
}

// Own windows whose native window is a child of `parent`: those placed in the host, and a
// preview's window inside the foreign window it was given.
std::vector<Window*> ChildrenOf(HWND parent) {
    WindowTable& table = WindowTable::Get();
    std::vector<Window*> children;
    for (HWND h : table.TopLevels()) {
        Window* w = table.Find(h);
        if (!w || !w->native || w->destroying) continue;
        bool inHost = parent == State().host && !w->parent;
        if (inHost || w->parent == parent) children.push_back(w);
    }
    return children;
}

void FollowResize(HWND parent, int width, int height) {
    if (parent == State().host) {
        State().width = std::max(1, width);
        State().height = std::max(1, height);
    }
    if (Window* known = WindowTable::Get().Find(parent); known && known->foreign)
        known->rect = RECT{0, 0, width, height};
    std::vector<Window*> children = ChildrenOf(parent);
    // A move, or a size our windows already have, changes nothing.
    bool changed = std::any_of(children.begin(), children.end(), [&](Window* w) {
        return Width(w->rect) != width || Height(w->rect) != height;
    });
    if (!changed) return;
    if (State().resizeProc) {
        State().resizeProc(parent, width, height);
        return;
    }
    std::vector<HWND> handles;
    for (Window* w : children) handles.push_back(w->handle);
    for (HWND h : handles) SetWindowPos(h, nullptr, 0, 0, width, height, SWP_NOZORDER);
}

}  // namespace

bool HostSize(int* width, int* height) {
    const HostState& s = State();
    if (!s.host) return false;
    *width = s.width;
    *height = s.height;
    return true;
}

bool PlaceInHost(Window* w, std::uint64_t* foreignParent) {
    const HostState& s = State();
    if (!s.host || w->parent || w->owner) return false;
    *foreignParent = IdOf(s.host);
    w->rect = RECT{0, 0, s.width, s.height};
    return true;
}

bool CaptureHostDesktop(gfx::Surface* out) {
    const HostState& s = State();
    if (!s.host) return false;
    *out = gfx::Surface(s.width, s.height, gfx::PixelFormat::Rgb32);
    if (!backend::Current().CaptureHostScreenshot(IdOf(s.host), s.width, s.height, out->Row32(0))) {
        // Black, in place: a second screen-sized surface would double the memory for a moment.
        const gfx::IntRect all = gfx::BoundsOf(*out);
        gfx::FillRect(*out, all, 0, all);
    }
    return true;
}

bool HandleHostEvent(const backend::Event& ev) {
    HostState& s = State();
    switch (ev.type) {
        case backend::EventType::StopRequested:
            EndHostedRun();
            return true;
        case backend::EventType::Resized:
            FollowResize(HandleOf(ev.window), ev.rect.w, ev.rect.h);
            return true;
        case backend::EventType::CloseRequest:
            if (!s.host || HandleOf(ev.window) != s.host) return false;
            EndHostedRun();
            return true;
        case backend::EventType::Destroyed:
            if (!s.host || HandleOf(ev.window) != s.host) return false;
            // Our windows in it went with it; the caller forgets the host's entry.
            EndHostedRun();
            s.host = nullptr;
            return false;
        default:
            return false;
    }
}

}  // namespace win

BOOL SetHostWindow(HWND host) {
    if (!host) {
        win::State().host = nullptr;
        return TRUE;
    }
    win::Window* w = win::WindowTable::Get().AdoptForeign(host);
    if (!w || !w->foreign || host == win::WindowTable::Get().Desktop()) return FALSE;
    RECT client{};
    if (!GetClientRect(host, &client)) return FALSE;  // asks the display for its size now
    win::BecomeHost(host, client.right, client.bottom);
    return TRUE;
}

HWND GetRootHostWindow() { return win::HandleOf(backend::Current().RootWindowId()); }

HWND CreateOwnHostWindow(LPCSTR title, int width, int height) {
    backend::Backend& be = backend::Current();
    backend::WindowSpec request;
    request.width = std::max(1, width);
    request.height = std::max(1, height);
    request.title = title ? title : "";
    request.fixedSize = false;
    const backend::NativeId id = be.CreateWindow(request);
    if (!id) return nullptr;
    be.ShowWindow(id, true);
    win::BecomeHost(win::HandleOf(id), request.width, request.height);
    return win::HandleOf(id);
}

void TakeStopSignals() { backend::CatchStopSignals(); }

HWND GetHostWindow() { return win::State().host; }

void SetHostResizeProc(HostResizeProc proc) { win::State().resizeProc = proc; }

void PreferXDisplay() { backend::PreferX11(); }

BOOL RunFullScreenPerOutput(int argc, char** argv, int* exitStatus) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc && argv; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
    const int status = backend::Current().RunFullScreenPerOutput(arguments);
    if (status < 0) return FALSE;
    if (exitStatus) *exitStatus = status;
    return TRUE;
}

UINT_PTR GetFullScreenOutputKey() { return UINT_PTR(backend::Current().OutputKey()); }
