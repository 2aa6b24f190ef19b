// The two saver modes: each creates its window, makes it the main window and answers TRUE, so
// the message loop runs; FALSE ends the program without a window.
#pragma once

#include "platform/afx/CWinApp.h"

// The handle of the preview's parent window from its command-line text, by the C runtime's atol
// rules (leading white space, one optional sign, decimal digits); 0 when there are no digits.
// Out-of-range numbers saturate instead of overflowing.
long ParsePreviewHandle(const char* text);

BOOL StartPreview(CWinApp& app, const char* parentHandleText);
BOOL StartFullScreen(CWinApp& app);
