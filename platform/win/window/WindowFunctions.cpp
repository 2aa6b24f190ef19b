// Creating, destroying, placing, showing and describing windows.
#include <algorithm>
#include <cstring>

#include "platform/backend/Backend.h"
#include "platform/win/WinFramework.h"
#include "platform/win/WinUser.h"
#include "platform/win/window/Cursor.h"
#include "platform/win/window/DeviceScale.h"
#include "platform/win/window/HostWindow.h"
#include "platform/win/window/Input.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/WindowIcon.h"
#include "platform/win/window/WindowTable.h"

using win::Window;
using win::WindowTable;

namespace win {

namespace {
CreateHook g_createHook = nullptr;
}

void SetCreateHook(CreateHook hook) { g_createHook = hook; }
CreateHook GetCreateHook() { return g_createHook; }

}  // namespace win

namespace {

bool IsIntAtom(LPCSTR name) { return name && IS_INTRESOURCE(name); }

Window* TopLevelOf(Window* w) {
    WindowTable& table = WindowTable::Get();
    while (w && w->parent && !w->native) w = table.Find(w->parent);
    return w;
}

backend::NativeId NativeIdOf(HWND hwnd) {
    Window* w = TopLevelOf(WindowTable::Get().Find(hwnd));
    return w && w->native ? w->native->id : 0;
}

// Repaints the part of the parent that a child covered or now covers.
void InvalidateInParent(Window* w) {
    if (!w->parent || w->native) return;
    if (Window* p = WindowTable::Get().Find(w->parent); p && !p->foreign)
        InvalidateRect(p->handle, &w->rect, TRUE);
}

bool CreateNative(Window* w, Window* parent) {
    backend::Backend& be = backend::Current();
    backend::WindowSpec request;
    // In hack mode a window without a parent is the host's child: no input, no pointer of its own.
    const bool hosted = !parent && win::PlaceInHost(w, &request.foreignParent);
    request.x = w->rect.left;
    request.y = w->rect.top;
    request.width = std::max<LONG>(1, win::Width(w->rect));
    request.height = std::max<LONG>(1, win::Height(w->rect));
    request.title = w->text;
    request.blankCursor = !hosted && w->windowClass && win::IsBlankCursor(w->windowClass->cursor);
    if (hosted) {
        // Placed above.
    } else if (parent && parent->foreign && (w->style & WS_CHILD)) {
        request.foreignParent = backend::NativeId(reinterpret_cast<std::uintptr_t>(parent->handle));
    } else {
        if (parent && parent->foreign) {
            // Owned by another program's window (a host's, named on the command line).
            request.transientFor =
                backend::NativeId(reinterpret_cast<std::uintptr_t>(parent->handle));
        } else if (w->owner) {
            request.transientFor = NativeIdOf(w->owner);
        }
        // A topmost pop-up over the whole screen is the saver: it takes the screen and the input.
        request.fullScreen = (w->style & WS_POPUP) && (w->exStyle & WS_EX_TOPMOST) &&
                             w->rect.left <= 0 && w->rect.top <= 0 &&
                             w->rect.right >= be.ScreenWidth() &&
                             w->rect.bottom >= be.ScreenHeight();
    }
    // Window managers show the program's icon on its frames and in their task lists.
    if (!request.fullScreen && !request.foreignParent) request.icons = win::ProgramIconImages();
    // Only a child of a foreign window (a preview) is not a top-level window of its own.
    const bool topLevel = !(parent && parent->foreign && (w->style & WS_CHILD));
    const int scale = win::DeviceScaleForNewWindow(w->windowClass, topLevel);
    win::ScaleWindowSpec(&request, scale);
    backend::NativeId id = be.CreateWindow(request);
    if (!id) return false;
    w->native = std::make_unique<win::NativeSurface>();
    w->native->id = id;
    w->native->scale = scale;
    win::AttachNativeSurface(w);
    return true;
}

void DestroyTree(Window* w) {
    WindowTable& table = WindowTable::Get();
    HWND h = w->handle;
    SendMessage(h, WM_DESTROY, 0, 0);
    if ((w = table.Find(h)) == nullptr) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children) {
        if (Window* cw = table.Find(c); cw && !cw->destroying) {
            cw->destroying = true;
            DestroyTree(cw);
        }
    }
    SendMessage(h, WM_NCDESTROY, 0, 0);
    if ((w = table.Find(h)) == nullptr) return;
    win::ForgetInputWindow(h);
    win::MessageQueue::Get().ForgetWindow(h);
    if (w->parent) {
        if (Window* p = table.Find(w->parent)) {
            p->children.erase(std::remove(p->children.begin(), p->children.end(), h),
                              p->children.end());
        }
    }
    if (w->native && backend::IsOpen()) backend::Current().DestroyWindow(w->native->id);
    table.Remove(h);
}

}  // namespace

ATOM RegisterClass(const WNDCLASS* wc) { return wc ? WindowTable::Get().Register(*wc) : 0; }

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
    if (IsIntAtom(className)) return FALSE;
    const win::WindowClass* cls = WindowTable::Get().FindClass(className);
    if (!cls) return FALSE;
    if (wc) {
        *wc = WNDCLASS{};
        wc->style = cls->style;
        wc->lpfnWndProc = cls->proc;
        wc->hCursor = cls->cursor;
        wc->hbrBackground = cls->background;
        wc->lpszClassName = cls->name.c_str();
    }
    return TRUE;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE, LPVOID param) {
    WindowTable& table = WindowTable::Get();
    if (IsIntAtom(className)) return nullptr;
    const win::WindowClass* cls = table.FindClass(className);
    if (!cls) return nullptr;
    Window* parentWindow = nullptr;
    if (parent) {
        parentWindow = table.Find(parent);
        if (!parentWindow) parentWindow = table.AdoptForeign(parent);
        if (!parentWindow) return nullptr;
    }
    if ((style & WS_CHILD) && !parentWindow) return nullptr;

    Window* w = table.Create();
    HWND h = w->handle;
    w->windowClass = cls;
    w->proc = cls->proc;
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->text = windowName ? windowName : "";
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    w->enabled = (style & WS_DISABLED) == 0;
    if (style & WS_CHILD) {
        w->id = int(reinterpret_cast<std::uintptr_t>(menuOrId));
        w->parent = parent;
        if (!parentWindow->foreign) parentWindow->children.push_back(h);
    } else if (parentWindow) {
        w->owner = parentWindow->foreign ? parent : TopLevelOf(parentWindow)->handle;
    }
    bool needsNative = !(style & WS_CHILD) || parentWindow->foreign;
    if (needsNative && !CreateNative(w, parentWindow)) {
        DestroyTree(w);
        return nullptr;
    }
    if (needsNative && (style & WS_CHILD)) w->parent = parent;

    if (win::CreateHook hook = win::GetCreateHook()) hook(h);
    CREATESTRUCT cs{param, nullptr, menuOrId,    parent,     height,    width,
                    y,     x,       LONG(style), windowName, className, exStyle};
    if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if ((w = table.Find(h))) DestroyTree(w);
        return nullptr;
    }
    if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if ((w = table.Find(h))) {
            w->destroying = true;
            DestroyTree(w);
        }
        return nullptr;
    }
    if (!(w = table.Find(h))) return nullptr;
    w->created = true;
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return h;
}

BOOL DestroyWindow(HWND hwnd) {
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(hwnd);
    if (!w || w->foreign || w->destroying) return FALSE;
    w->destroying = true;
    // Owned pop-ups go first, as on the platform.
    for (HWND h : table.TopLevels()) {
        Window* owned = table.Find(h);
        if (owned && owned->owner == hwnd && !owned->destroying) DestroyWindow(h);
    }
    if ((w = table.Find(hwnd)) == nullptr) return TRUE;
    if (w->visible) {
        w->visible = false;
        if (w->native && backend::IsOpen()) backend::Current().ShowWindow(w->native->id, false);
        InvalidateInParent(w);
    }
    DestroyTree(w);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (w) return TRUE;
    return WindowTable::Get().AdoptForeign(hwnd) != nullptr;
}

HWND GetDesktopWindow() { return WindowTable::Get().Desktop(); }

HWND GetParent(HWND hwnd) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w) return nullptr;
    return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(hwnd);
    if (!w) return nullptr;
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    const std::vector<HWND>* siblings = nullptr;
    std::vector<HWND> tops;
    if (w->parent && !w->native) {
        Window* p = table.Find(w->parent);
        if (!p) return nullptr;
        siblings = &p->children;
    } else {
        tops = table.TopLevels();
        siblings = &tops;
    }
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    if (it == siblings->end()) return nullptr;
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings->front();
        case GW_HWNDLAST:
            return siblings->back();
        case GW_HWNDNEXT:
            return (it + 1) == siblings->end() ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return it == siblings->begin() ? nullptr : *(it - 1);
        default:
            return nullptr;
    }
}

HWND GetDlgItem(HWND dialog, int id) {
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(dialog);
    if (!w) return nullptr;
    for (HWND h : w->children)
        if (Window* c = table.Find(h); c && c->id == id) return h;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = WindowTable::Get().Find(hwnd);
    return w ? w->id : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_STYLE:
            return LONG_PTR(w->style | (w->visible ? WS_VISIBLE : 0) |
                            (w->enabled ? 0 : WS_DISABLED));
        case GWL_EXSTYLE:
            return LONG_PTR(w->exStyle);
        case GWL_ID:
            return w->id;
        case GWLP_USERDATA:
            return w->userData;
        default:
            return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
        case GWL_STYLE:
            w->style = DWORD(value) & ~(WS_VISIBLE | WS_DISABLED);
            break;
        case GWL_EXSTYLE:
            w->exStyle = DWORD(value);
            break;
        case GWL_ID:
            w->id = int(value);
            break;
        case GWLP_USERDATA:
            w->userData = value;
            break;
        default:
            return 0;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) { return LONG(GetWindowLongPtr(hwnd, index)); }
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    return LONG(SetWindowLongPtr(hwnd, index, value));
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w || !proc) return nullptr;
    WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                        : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    buffer[0] = 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w || !w->windowClass || !buffer || maxCount <= 0) return FALSE;
    std::size_t n = std::min<std::size_t>(w->windowClass->name.size(), std::size_t(maxCount - 1));
    std::memcpy(buffer, w->windowClass->name.data(), n);
    buffer[n] = 0;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w) w = WindowTable::Get().AdoptForeign(hwnd);
    if (!w || !rect) return FALSE;
    if (w->handle == WindowTable::Get().Desktop()) {
        *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    if (w->foreign) {
        int width = 0, height = 0;
        if (!backend::Current().QueryForeignWindow(
                backend::NativeId(reinterpret_cast<std::uintptr_t>(hwnd)), &width, &height))
            return FALSE;
        w->rect = RECT{0, 0, width, height};
    }
    *rect = RECT{0, 0, win::Width(w->rect), win::Height(w->rect)};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(hwnd);
    if (!w || !pt) return FALSE;
    while (w && !w->foreign) {
        pt->x += w->rect.left;
        pt->y += w->rect.top;
        if (w->native || !w->parent) break;
        w = table.Find(w->parent);
    }
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
    if (!pt) return FALSE;
    POINT origin{0, 0};
    if (!ClientToScreen(hwnd, &origin)) return FALSE;
    pt->x -= origin.x;
    pt->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from) ClientToScreen(from, &a);
    if (to) ClientToScreen(to, &b);
    for (UINT i = 0; i < count; ++i) {
        points[i].x += a.x - b.x;
        points[i].y += a.y - b.y;
    }
    return int(MAKELPARAM(a.x - b.x, a.y - b.y));
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    RECT client{};
    if (!rect || !GetClientRect(hwnd, &client)) return FALSE;
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    *rect = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w || w->foreign) return FALSE;
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        r.right += x - r.left;
        r.bottom += y - r.top;
        r.left = x;
        r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(0, cx);
        r.bottom = r.top + std::max(0, cy);
    }
    bool resized = win::Width(r) != win::Width(w->rect) || win::Height(r) != win::Height(w->rect);
    bool moved = r.left != w->rect.left || r.top != w->rect.top;
    if (resized || moved) {
        if (w->visible && !(flags & SWP_NOREDRAW)) InvalidateInParent(w);
        w->rect = r;
        if (w->native) {
            const int s = w->native->scale;
            backend::Current().MoveWindow(w->native->id, r.left * s, r.top * s,
                                          std::max<LONG>(1, win::Width(r)) * s,
                                          std::max<LONG>(1, win::Height(r)) * s);
            if (resized) win::AttachNativeSurface(w);
        }
        if (w->visible && !(flags & SWP_NOREDRAW)) {
            InvalidateInParent(w);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        if (resized) SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(win::Width(r), win::Height(r)));
        if (moved) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w || w->foreign) return FALSE;
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    bool show = command != SW_HIDE;
    if (show == w->visible) return wasVisible;
    w->visible = show;
    SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (w->native) backend::Current().ShowWindow(w->native->id, show);
    if (show) {
        InvalidateRect(hwnd, nullptr, TRUE);
        InvalidateInParent(w);
        bool topLevel = !(w->style & WS_CHILD);
        if (topLevel && command != SW_SHOWNA) win::ActivateTopLevel(hwnd);
        if (topLevel) win::MovePointerOverShownWindow(hwnd);
    } else {
        InvalidateInParent(w);
        if (IsChild(hwnd, GetFocus()) || GetFocus() == hwnd)
            SetFocus(w->parent ? w->parent : nullptr);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = WindowTable::Get().Find(hwnd);
    return w && WindowTable::Get().IsShown(w) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w || w->foreign) return FALSE;
    BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    bool on = enable != FALSE;
    if (on == w->enabled) return wasDisabled;
    w->enabled = on;
    if (!on && (GetFocus() == hwnd || IsChild(hwnd, GetFocus()))) SetFocus(nullptr);
    SendMessage(hwnd, WM_ENABLE, on ? TRUE : FALSE, 0);
    if (w->visible) InvalidateRect(hwnd, nullptr, TRUE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = WindowTable::Get().Find(hwnd);
    return w && w->enabled ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(hwnd);
    while (w && w->parent && !w->native) {
        if (w->parent == parent) return TRUE;
        w = table.Find(w->parent);
    }
    return FALSE;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            if (int width = 0, height = 0; win::HostSize(&width, &height)) return width;
            return backend::Current().ScreenWidth();
        case SM_CYSCREEN:
            if (int width = 0, height = 0; win::HostSize(&width, &height)) return height;
            return backend::Current().ScreenHeight();
        default:
            return 0;
    }
}
