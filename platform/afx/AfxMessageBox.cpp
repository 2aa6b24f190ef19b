// The framework's message box entry point.
#include "platform/afx/AfxMessageBox.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/win/WinUser.h"

namespace {
AfxMessageBoxHook g_hook = nullptr;
}

void AfxSetMessageBoxHook(AfxMessageBoxHook hook) { g_hook = hook; }

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
    // The exclamation mark is the framework's icon when the caller names none.
    if ((nType & MB_ICONMASK) == 0) nType |= MB_ICONEXCLAMATION;
    if (g_hook) return g_hook(lpszText ? lpszText : "", nType);
    CWnd* main = AfxGetMainWnd();
    HWND owner = main && main->m_hWnd ? main->m_hWnd : ::GetActiveWindow();
    return ::MessageBox(owner, lpszText ? lpszText : "", AfxGetAppName(), nType);
}
