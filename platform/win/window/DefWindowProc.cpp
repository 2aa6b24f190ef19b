// The platform's default handling of messages that a window procedure passes on.
#include <algorithm>
#include <cstring>

#include "platform/backend/Backend.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/window/WindowTable.h"

using win::Window;
using win::WindowTable;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w) return 0;
    switch (message) {
        case WM_NCCREATE:
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            if (!w->windowClass || !w->windowClass->background) return 0;
            RECT client{0, 0, win::Width(w->rect), win::Height(w->rect)};
            FillRect(reinterpret_cast<HDC>(wParam), &client, w->windowClass->background);
            return 1;
        }
        case WM_SETCURSOR: {
            // The parent decides first; then the class cursor, if the class has one.
            if (w->parent && !w->native) {
                if (SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
            }
            if (LOWORD(std::uintptr_t(lParam)) == 1 && w->windowClass && w->windowClass->cursor) {
                SetCursor(w->windowClass->cursor);
                return TRUE;
            }
            return FALSE;
        }
        case WM_SETTEXT: {
            w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            if (w->native && backend::IsOpen()) backend::Current().SetTitle(w->native->id, w->text);
            return TRUE;
        }
        case WM_GETTEXT: {
            if (wParam == 0 || !lParam) return 0;
            std::size_t n = std::min<std::size_t>(w->text.size(), std::size_t(wParam) - 1);
            std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
            reinterpret_cast<char*>(lParam)[n] = 0;
            return LRESULT(n);
        }
        case WM_GETTEXTLENGTH:
            return LRESULT(w->text.size());
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != hwnd && !IsChild(hwnd, focus)) SetFocus(hwnd);
            }
            return 0;
        case WM_NCACTIVATE:
            return TRUE;
        case WM_MOUSEACTIVATE:
            return 1;  // activate
        case WM_QUERYNEWPALETTE:
            return FALSE;
        default:
            return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}
