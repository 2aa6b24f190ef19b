// The preview mode's start: the parent must be an existing window, named by a positive handle.
#include <cstdint>

#include "app/ModeWindows.h"
#include "app/RunModes.h"
#include "platform/afx/CWnd.h"

BOOL StartPreview(CWinApp& app, const char* parentHandleText) {
    // A missing handle, one that converts to 0 (or is negative), or one that names no window
    // ends the program without a window, as an unknown switch does.
    long handle = ParsePreviewHandle(parentHandleText);
    if (handle <= 0) return FALSE;
    HWND parentHandle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
    if (!::IsWindow(parentHandle)) return FALSE;
    return CreatePreviewWindow(app, CWnd::FromHandle(parentHandle));
}

BOOL StartFullScreen(CWinApp& app) { return CreateFullScreenWindow(app); }
