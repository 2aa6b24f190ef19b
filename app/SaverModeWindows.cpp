// The windows of the two saver modes: the preview inside another program's window and the
// full-screen saver, each made the application's main window.
#include "app/ModeWindows.h"
#include "platform/afx/CRect.h"
#include "saver/FullScreenWnd.h"
#include "saver/SaverWnd.h"

// A window that could not be created ends the program instead of leaving a message loop with
// nothing that could ever end it. The object is not touched after a failure: once its window
// existed, its destruction has already deleted it.

BOOL CreatePreviewWindow(CWinApp& app, CWnd* parent) {
    if (parent == nullptr) return FALSE;
    CSaverWnd* wnd = new CSaverWnd(TRUE);
    CRect rect;
    parent->GetClientRect(&rect);
    if (!wnd->CreateSpriteWnd(0, WS_CHILD | WS_VISIBLE, rect, parent)) return FALSE;
    app.m_pMainWnd = wnd;
    return TRUE;
}

BOOL CreateFullScreenWindow(CWinApp& app) {
    CFullScreenWnd* wnd = new CFullScreenWnd;
    if (!wnd->CreateFullScreen()) return FALSE;
    app.m_pMainWnd = wnd;
    return TRUE;
}
