// The framework's message box: modal, captioned with the application's name, owned by the main
// window (or the active window when there is none), exclamation icon unless the caller names
// another. Tests can watch the messages through a hook.
#pragma once

#include "platform/win/WinTypes.h"

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// While set, the hook receives each message instead of a box being shown, and its result is
// returned. Pass null to show boxes again.
using AfxMessageBoxHook = int (*)(const char* text, UINT type);
void AfxSetMessageBoxHook(AfxMessageBoxHook hook);
