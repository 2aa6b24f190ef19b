// Win32 backend: the message pump and the window procedure. Messages become the backend's
// events: pointer and keys (translated here, with the character they type), paints, close,
// activation, and the end of a window (ours, or the foreign parent of a preview).
#include <algorithm>

#include "platform/backend/win32/Win32Backend.h"
#include "platform/backend/win32/Win32KeyMap.h"

namespace backend::win32 {

namespace {

// How often a preview looks whether its host's window still exists, besides the system
// destroying the preview with it.
constexpr DWORD kParentCheckMs = 250;

NativeId IdOf(HWND hwnd) { return NativeId(reinterpret_cast<std::uintptr_t>(hwnd)); }

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

Event CloseRequestFor(HWND hwnd) {
    Event close;
    close.type = EventType::CloseRequest;
    close.window = IdOf(hwnd);
    return close;
}

bool KeyIsDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

unsigned CurrentModifiers() {
    return ModifiersFromKeys(KeyIsDown(VK_SHIFT), KeyIsDown(VK_CONTROL), KeyIsDown(VK_MENU));
}

}  // namespace

bool Win32Backend::NextEvent(Event* event, int timeoutMs) {
    const std::uint32_t start = TickCount();
    for (;;) {
        MSG msg;
        while (m_events.empty() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;  // the layer above keeps its own quit
            if (IsKeyMessage(msg.message) && Find(msg.hwnd)) {
                KeyMessage(msg);
                // Alt+F4 and the system menu stay the system's.
                if (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP)
                    DispatchMessageW(&msg);
                continue;
            }
            DispatchMessageW(&msg);
        }
        if (m_events.empty()) CheckForeignParents();
        if (!m_events.empty()) {
            *event = m_events.front();
            m_events.pop_front();
            return true;
        }
        DWORD wait = INFINITE;
        if (timeoutMs >= 0) {
            const std::uint32_t elapsed = TickCount() - start;
            if (elapsed >= std::uint32_t(timeoutMs)) return false;
            wait = DWORD(std::uint32_t(timeoutMs) - elapsed);
        }
        const bool watching = std::any_of(m_windows.begin(), m_windows.end(), [](const auto& w) {
            return w.second->foreignParent && !w.second->parentGone;
        });
        if (watching) wait = std::min(wait, kParentCheckMs);
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void Win32Backend::CheckForeignParents() {
    for (auto& [hwnd, window] : m_windows) {
        if (!window->foreignParent || window->parentGone || IsWindow(window->foreignParent))
            continue;
        window->parentGone = true;
        Event gone;
        gone.type = EventType::Destroyed;
        gone.window = IdOf(window->foreignParent);
        Queue(gone);
    }
}

void Win32Backend::KeyMessage(const MSG& msg) {
    NativeWindow* window = Find(msg.hwnd);
    if (!window || window->foreignParent) return;
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    Event event;
    event.type = down ? EventType::KeyDown : EventType::KeyUp;
    event.window = IdOf(msg.hwnd);
    POINT client = msg.pt;
    ScreenToClient(msg.hwnd, &client);
    event.x = client.x;
    event.y = client.y;
    event.rootX = msg.pt.x - m_originX;
    event.rootY = msg.pt.y - m_originY;
    event.vk = KeyCodeFromVirtualKey(unsigned(msg.wParam));
    // The key state is the one after this message: a modifier's own press counts, its release
    // does not, as on the other backends.
    event.modifiers = CurrentModifiers();
    if (down) {
        // The system's translation posts the characters the key types at once.
        TranslateMessage(&msg);
        MSG typed;
        char32_t character = 0;
        if (PeekMessageW(&typed, msg.hwnd, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE) &&
            (typed.message == WM_CHAR || typed.message == WM_SYSCHAR)) {
            character = char32_t(typed.wParam & 0xFFFF);
            MSG low;
            if (character >= 0xD800 && character < 0xDC00 &&
                PeekMessageW(&low, msg.hwnd, typed.message, typed.message, PM_REMOVE) &&
                (low.wParam & 0xFC00) == 0xDC00) {
                character = 0x10000 + ((character - 0xD800) << 10) + char32_t(low.wParam - 0xDC00);
            } else if (character >= 0xD800 && character < 0xE000) {
                character = 0xFFFD;
            }
        }
        event.text = TypedCharacter(event.vk, character);
    }
    Queue(event);
}

void Win32Backend::PointerMessage(NativeWindow& window, UINT message, WPARAM wParam,
                                  LPARAM lParam) {
    Event event;
    event.window = IdOf(window.hwnd);
    event.x = short(LOWORD(lParam));
    event.y = short(HIWORD(lParam));
    POINT screen{event.x, event.y};
    ClientToScreen(window.hwnd, &screen);
    event.rootX = screen.x - m_originX;
    event.rootY = screen.y - m_originY;
    event.modifiers =
        ModifiersFromKeys((wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0, KeyIsDown(VK_MENU));
    switch (message) {
        case WM_MOUSEMOVE:
            if (!m_pointer.IsMove(event.rootX, event.rootY)) return;
            event.type = EventType::MouseMove;
            Queue(event);
            return;
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
            event.type = EventType::ButtonDown;
            break;
        default:
            event.type = EventType::ButtonUp;
            break;
    }
    event.button = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP   ? 1
                   : message == WM_MBUTTONDOWN || message == WM_MBUTTONUP ? 2
                                                                          : 3;
    m_pointer.Reset(event.rootX, event.rootY);
    if (!window.fullScreen) {
        // A press keeps the pointer's events until its release, as an X server's implicit grab
        // does: a button dragged off and let go still hears the release.
        if (event.type == EventType::ButtonDown) {
            SetCapture(window.hwnd);
        } else if (!(wParam & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) &&
                   GetCapture() == window.hwnd) {
            ReleaseCapture();
        }
    }
    Queue(event);
}

LRESULT Win32Backend::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    NativeWindow* window = Find(hwnd);
    if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the program paints every pixel; no flash of a background first
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            const RECT& r = paint.rcPaint;
            const BRect area{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
            // What the buffer holds goes back at once; the layer above repaints it as well.
            if (dc) window->pixels->CopyTo(dc, area);
            EndPaint(hwnd, &paint);
            if (area.w > 0 && area.h > 0) {
                Event expose;
                expose.type = EventType::Expose;
                expose.window = IdOf(hwnd);
                expose.rect = area;
                Queue(expose);
            }
            return 0;
        }
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(window->blankCursor ? nullptr : m_arrow);
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            if (!window->foreignParent) PointerMessage(*window, message, wParam, lParam);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR:
            return 0;  // keys became events in the pump
        case WM_MOUSEACTIVATE:
            if (window->foreignParent) return MA_NOACTIVATE;
            break;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_KEYMENU:
                    return 0;  // no menus: F10 and Alt alone do nothing
                case SC_SCREENSAVE:
                case SC_MONITORPOWER:
                    if (window->fullScreen) return 0;  // the saver is already running
                    break;
                case SC_CLOSE:
                    Queue(CloseRequestFor(hwnd));
                    return 0;
                default:
                    break;
            }
            break;
        case WM_CLOSE:
            Queue(CloseRequestFor(hwnd));
            return 0;
        case WM_ACTIVATE: {
            Event focus;
            focus.type = LOWORD(wParam) == WA_INACTIVE ? EventType::FocusOut : EventType::FocusIn;
            focus.window = IdOf(hwnd);
            Queue(focus);
            break;
        }
        case WM_DISPLAYCHANGE:
            m_originX = GetSystemMetrics(SM_XVIRTUALSCREEN);
            m_originY = GetSystemMetrics(SM_YVIRTUALSCREEN);
            break;
        case WM_DESTROY:
            if (!window->destroying) {
                // Destroyed by someone else (a preview's host window went): forget it and say so.
                Event gone;
                gone.type = EventType::Destroyed;
                gone.window = IdOf(hwnd);
                Forget(hwnd);
                Queue(gone);
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace backend::win32
