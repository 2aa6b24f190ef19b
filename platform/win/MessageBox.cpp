// The platform's message box. Until the dialog manager draws a box window, the message is
// written as one line to standard error and answered with OK, so that nothing waits for a
// window that cannot be shown.
#include <cstdio>

#include "platform/win/WinUser.h"

int MessageBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::fprintf(stderr, "%s: %s\n", caption && *caption ? caption : "Message", text ? text : "");
    return IDOK;
}
