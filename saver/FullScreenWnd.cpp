// The full-screen saver window: its creation and the input that ends it.
#include "saver/FullScreenWnd.h"

#include <cstdlib>

#include "platform/win/WinUser.h"

int g_bFirstCursorSeen = 0;
CPoint g_ptFirstCursor;

// The map has no entries of its own: every scene handler is reached through CSaverWnd's. It is
// written out because the map macros expect at least one entry.
const AFX_MSGMAP* CFullScreenWnd::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP* CFullScreenWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP messageMap = {&CSaverWnd::GetThisMessageMap, &entries[0]};
    return &messageMap;
}

CFullScreenWnd::CFullScreenWnd() : CSaverWnd(TRUE) {}

CFullScreenWnd::~CFullScreenWnd() = default;

BOOL CFullScreenWnd::CreateFullScreen() {
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    // Without a parent, the class that CreateSpriteWnd registers carries the blank cursor.
    return CreateSpriteWnd(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height),
                           nullptr);
}

LRESULT CFullScreenWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            ::PostQuitMessage(0);
            break;
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            // Being deactivated is not input by itself, but the pointer may have moved meanwhile.
            if (wParam == 0) TestMovement();
            break;
        case WM_SETCURSOR:
            ::SetCursor(nullptr);
            break;
        case WM_NCACTIVATE:
            if (wParam == 0) return 0;  // never shown as inactive
            break;
        case WM_SYSCOMMAND:
            // Whole values: no other saver starts over this one, and the system close is ignored.
            if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
            break;
        case WM_MOUSEMOVE:
            TestMovement();  // the pointer is read from the platform, never from lParam
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            NudgePointer();
            RequestClose();
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            RequestClose();
            break;
        default:
            break;
    }
    return CSaverWnd::WindowProc(message, wParam, lParam);
}

void CFullScreenWnd::TestMovement() {
    POINT pt{0, 0};
    ::GetCursorPos(&pt);
    if (g_bFirstCursorSeen == 0) {
        g_ptFirstCursor = pt;
        g_bFirstCursorSeen = 1;
        return;
    }
    long long dx = std::llabs(static_cast<long long>(pt.x) - g_ptFirstCursor.x);
    long long dy = std::llabs(static_cast<long long>(pt.y) - g_ptFirstCursor.y);
    if (dx + dy > kMoveTolerance) RequestClose();
}

void CFullScreenWnd::NudgePointer() {
    POINT p{0, 0};
    ::GetCursorPos(&p);
    p.x += 1;
    p.y += 1;
    ::SetCursorPos(p.x, p.y);
    POINT q{0, 0};
    ::GetCursorPos(&q);
    if (q.x != p.x && q.y != p.y) p.x -= 2;
    p.y -= 2;
    ::SetCursorPos(p.x, p.y);
}

void CFullScreenWnd::RequestClose() {
    // Posted, never sent, so that the message being handled finishes first.
    PostMessage(WM_CLOSE, 0, 0);
}
