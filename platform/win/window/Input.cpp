// Turns backend events into the messages a window receives: pointer and button messages to the
// window under the pointer (or the capture window), keys to the focus window, activation and
// focus changes with their notifications, and the end of foreign parents.
#include "platform/win/window/Input.h"

#include <cstdlib>
#include <map>

#include "platform/win/WinBase.h"
#include "platform/win/window/HostWindow.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/TitleBarCaption.h"
#include "platform/win/window/WindowTable.h"

namespace win {

namespace {

struct InputState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    bool appActive = false;
    std::map<unsigned, bool> keysDown;
    unsigned modifiers = 0;         // as of the newest backend event
    unsigned messageModifiers = 0;  // as of the input message taken last from the queue
};

InputState& State() {
    static InputState state;
    return state;
}

Window* TopLevelFor(backend::NativeId id) {
    WindowTable& table = WindowTable::Get();
    for (HWND h : table.TopLevels()) {
        Window* w = table.Find(h);
        if (w && w->native && w->native->id == id) return w;
    }
    return nullptr;
}

Window* TopLevelOf(Window* w) {
    WindowTable& table = WindowTable::Get();
    while (w && w->parent && !w->native) w = table.Find(w->parent);
    return w;
}

// Input reaches a window only while it and its top-level window are enabled.
bool AcceptsInput(Window* w) {
    WindowTable& table = WindowTable::Get();
    for (Window* cur = w; cur; cur = cur->parent ? table.Find(cur->parent) : nullptr) {
        if (!cur->enabled) return false;
        if (cur->native || cur->foreign) break;
    }
    return true;
}

void ClientOffset(Window* w, int* dx, int* dy) {
    int ox = 0, oy = 0;
    WindowTable::Get().NativeAncestor(w, &ox, &oy);
    *dx = ox;
    *dy = oy;
}

WPARAM ButtonState() {
    InputState& s = State();
    WPARAM wp = 0;
    if (s.keysDown[1000 + 1]) wp |= MK_LBUTTON;
    if (s.keysDown[1000 + 2]) wp |= MK_MBUTTON;
    if (s.keysDown[1000 + 3]) wp |= MK_RBUTTON;
    if (s.modifiers & backend::kModShift) wp |= MK_SHIFT;
    if (s.modifiers & backend::kModCtrl) wp |= MK_CONTROL;
    return wp;
}

int FloorDiv(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

void PointerEvent(const backend::Event& ev) {
    InputState& s = State();
    WindowTable& table = WindowTable::Get();
    Window* top = TopLevelFor(ev.window);
    if (!top) return;
    Window* target = nullptr;
    if (s.capture) target = table.Find(s.capture);
    // A scaled window's device pixels go back to the pixels the program works in.
    const int scale = top->native ? top->native->scale : 1;
    const POINT at{FloorDiv(ev.x, scale), FloorDiv(ev.y, scale)};
    if (!target) target = table.ChildAt(top, at);
    if (!target || !AcceptsInput(target)) return;

    UINT message = WM_MOUSEMOVE;
    if (ev.type == backend::EventType::ButtonDown || ev.type == backend::EventType::ButtonUp) {
        bool down = ev.type == backend::EventType::ButtonDown;
        s.keysDown[1000 + unsigned(ev.button)] = down;
        switch (ev.button) {
            case 1:
                message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                break;
            case 2:
                message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                break;
            case 3:
                message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
                break;
            default:
                return;
        }
        if (down && s.active != top->handle) ActivateTopLevel(top->handle);
    }
    int dx = 0, dy = 0;
    ClientOffset(target, &dx, &dy);
    int x = at.x - dx, y = at.y - dy;
    SendMessage(target->handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->handle),
                MAKELPARAM(1 /* client area */, int(message)));
    MessageQueue::Get().Post(MSG{target->handle,
                                 message,
                                 ButtonState(),
                                 MAKELPARAM(x, y),
                                 GetTickCount(),
                                 {FloorDiv(ev.rootX, scale), FloorDiv(ev.rootY, scale)}},
                             0, ev.modifiers);
}

void KeyEvent(const backend::Event& ev) {
    InputState& s = State();
    WindowTable& table = WindowTable::Get();
    bool down = ev.type == backend::EventType::KeyDown;
    s.modifiers = ev.modifiers;
    if (ev.vk) s.keysDown[ev.vk] = down;
    Window* target = s.focus ? table.Find(s.focus) : nullptr;
    if (!target && s.active) target = table.Find(s.active);
    if (!target) target = TopLevelFor(ev.window);
    if (!target || !AcceptsInput(target)) return;
    bool alt = (ev.modifiers & backend::kModAlt) != 0;
    bool system = alt || ev.vk == VK_MENU || ev.vk == VK_F10;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lp = 1 | (alt ? (LPARAM(1) << 29) : 0) | (down ? 0 : (LPARAM(3) << 30));
    MessageQueue::Get().Post(
        MSG{target->handle, message, WPARAM(ev.vk), lp, GetTickCount(), {0, 0}}, down ? ev.text : 0,
        ev.modifiers);
}

void Deactivate(HWND hwnd) {
    InputState& s = State();
    if (s.active != hwnd) return;
    s.active = nullptr;
    if (s.focus) {
        HWND old = s.focus;
        s.focus = nullptr;
        SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0);
    SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    s.appActive = false;
    for (HWND h : WindowTable::Get().TopLevels()) SendMessage(h, WM_ACTIVATEAPP, FALSE, 0);
}

}  // namespace

void ActivateTopLevel(HWND hwnd) {
    InputState& s = State();
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(hwnd);
    // Another program's window is activated by that program, never by us.
    if (!w || w->foreign || s.active == hwnd) return;
    HWND old = s.active;
    if (old && table.Find(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    }
    s.active = hwnd;
    if (!s.appActive) {
        s.appActive = true;
        for (HWND h : table.TopLevels()) SendMessage(h, WM_ACTIVATEAPP, TRUE, 0);
    }
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    // The window that is about to take the focus may realise its palette in the foreground.
    SendMessage(hwnd, WM_QUERYNEWPALETTE, 0, 0);
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    if (w->native && backend::IsOpen()) backend::Current().Activate(w->native->id);
}

void MovePointerOverShownWindow(HWND hwnd) {
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(hwnd);
    if (!w || !w->native || !backend::IsOpen() || !table.IsShown(w)) return;
    // A window inside a host takes no input of its own: the host decides when it ends.
    if (HWND host = GetHostWindow(); host && host != hwnd) return;
    POINT screen{0, 0};
    if (!GetCursorPos(&screen)) return;
    POINT client = screen;
    ScreenToClient(hwnd, &client);
    RECT area;
    GetClientRect(hwnd, &area);
    if (!PtInRect(&area, client)) return;
    backend::Event ev;
    ev.type = backend::EventType::MouseMove;
    ev.window = w->native->id;
    ev.x = client.x;
    ev.y = client.y;
    ev.rootX = screen.x;
    ev.rootY = screen.y;
    ev.modifiers = State().modifiers;
    PointerEvent(ev);
}

void SetMessageModifiers(unsigned modifiers) { State().messageModifiers = modifiers; }

void ForgetInputWindow(HWND hwnd) {
    InputState& s = State();
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.active == hwnd) s.active = nullptr;
}

void HandleBackendEvent(const backend::Event& ev) {
    WindowTable& table = WindowTable::Get();
    if (HandleHostEvent(ev)) return;
    switch (ev.type) {
        case backend::EventType::MouseMove:
        case backend::EventType::ButtonDown:
        case backend::EventType::ButtonUp:
            PointerEvent(ev);
            break;
        case backend::EventType::KeyDown:
        case backend::EventType::KeyUp:
            KeyEvent(ev);
            break;
        case backend::EventType::Expose:
            if (Window* top = TopLevelFor(ev.window)) {
                // The backend keeps no pixels of its own: present the area again from ours.
                RECT r{ev.rect.x, ev.rect.y, ev.rect.x + ev.rect.w, ev.rect.y + ev.rect.h};
                if (top->native && !top->native->pixels.empty()) top->native->dirty.Add(r);
            }
            break;
        case backend::EventType::CloseRequest:
            if (Window* top = TopLevelFor(ev.window))
                PostMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case backend::EventType::CaptionExpose:
            PaintTitleBarCaption(TopLevelFor(ev.window));
            break;
        case backend::EventType::FocusIn:
            if (Window* top = TopLevelFor(ev.window)) {
                if (top->enabled) {
                    ActivateTopLevel(top->handle);
                } else {
                    // A disabled owner hands activation to its enabled popup (a modal dialog).
                    for (HWND h : table.TopLevels()) {
                        Window* p = table.Find(h);
                        if (p && p->owner == top->handle && p->enabled && p->visible) {
                            ActivateTopLevel(h);
                            break;
                        }
                    }
                }
            }
            break;
        case backend::EventType::FocusOut:
            if (Window* top = TopLevelFor(ev.window)) Deactivate(top->handle);
            break;
        case backend::EventType::Destroyed: {
            HWND gone = reinterpret_cast<HWND>(std::uintptr_t(ev.window));
            if (Window* top = TopLevelFor(ev.window)) {
                DestroyWindow(top->handle);
                break;
            }
            // A foreign parent went away: its children of ours go with it.
            std::vector<HWND> orphans;
            for (HWND h : table.TopLevels()) {
                Window* w = table.Find(h);
                if (w && w->parent == gone) orphans.push_back(h);
            }
            for (HWND h : orphans) DestroyWindow(h);
            if (Window* f = table.Find(gone); f && f->foreign) table.Remove(gone);
            break;
        }
        case backend::EventType::ConnectionLost:
            // Without a display nothing can be shown or asked; nothing is half-saved here
            // (the settings store writes whole files), so the program ends at once.
            std::_Exit(0);
        case backend::EventType::None:
        case backend::EventType::Resized:
        case backend::EventType::StopRequested:
            break;
    }
}

}  // namespace win

HWND SetFocus(HWND hwnd) {
    win::InputState& s = win::State();
    win::WindowTable& table = win::WindowTable::Get();
    HWND old = s.focus;
    if (hwnd == old) return old;
    if (hwnd) {
        win::Window* w = table.Find(hwnd);
        if (!w || w->foreign) return nullptr;
        win::Window* top = win::TopLevelOf(w);
        if (top && s.active != top->handle) win::ActivateTopLevel(top->handle);
        if (s.focus == hwnd) return old;  // activation already put the focus here
    }
    s.focus = hwnd;
    if (old && table.Find(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && s.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return win::State().focus; }
HWND GetActiveWindow() { return win::State().active; }

HWND SetActiveWindow(HWND hwnd) {
    HWND old = win::State().active;
    win::ActivateTopLevel(hwnd);
    return old;
}

HWND SetCapture(HWND hwnd) {
    HWND old = win::State().capture;
    win::State().capture = hwnd;
    return old;
}

BOOL ReleaseCapture() {
    HWND old = win::State().capture;
    win::State().capture = nullptr;
    if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return win::State().capture; }

short GetKeyState(int virtualKey) {
    win::InputState& s = win::State();
    bool down = false;
    switch (virtualKey) {
        // The state that went with the input message being handled, not the newest event's.
        case int(VK_SHIFT):
            down = (s.messageModifiers & backend::kModShift) != 0;
            break;
        case int(VK_CONTROL):
            down = (s.messageModifiers & backend::kModCtrl) != 0;
            break;
        case int(VK_MENU):
            down = (s.messageModifiers & backend::kModAlt) != 0;
            break;
        default:
            down = s.keysDown[unsigned(virtualKey)];
            break;
    }
    return down ? short(0x8000) : short(0);
}

BOOL GetCursorPos(POINT* pt) {
    if (!pt) return FALSE;
    int x = 0, y = 0;
    if (!backend::Current().GetPointer(&x, &y)) return FALSE;
    pt->x = x;
    pt->y = y;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    backend::Current().SetPointer(x, y);
    return TRUE;
}
