// The saver runs and how their scene follows a new size of the window that holds it.
#include "app/RunModes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/Settings.h"
#include "platform/afx/CRect.h"
#include "platform/afx/ProfileOverrides.h"
#include "platform/win/WinHost.h"
#include "saver/FrameRateSaverWnd.h"
#include "saver/FullScreenWnd.h"
#include "saver/SaverWnd.h"

namespace {

constexpr int kOwnWindowWidth = 1280;
constexpr int kOwnWindowHeight = 720;

bool g_showFrameRate = false;

// A window that could not be created ends the program instead of leaving a message loop with
// nothing that could ever end it. The object is not touched after a failure: once its window
// existed, its destruction has already deleted it.

BOOL CreateHackSceneWindow(CWinApp& app) {
    // No parent: the full-screen scene, at the host's size, which is the screen's in this mode.
    CSaverWnd* wnd = g_showFrameRate ? new CFrameRateSaverWnd : new CSaverWnd(TRUE);
    const CRect rect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (!wnd->CreateSpriteWnd(0, WS_POPUP | WS_VISIBLE, rect, nullptr)) return FALSE;
    app.m_pMainWnd = wnd;
    return TRUE;
}

// A new size of the window that holds the scene: the scene is built again at that size, as it
// is built at the start. The old window stops being the main window first, so that its
// destruction does not end the run.
void RebuildScene(HWND host, int, int) {
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pMainWnd) return;
    CWnd* old = app->m_pMainWnd;
    app->m_pMainWnd = nullptr;
    old->DestroyWindow();
    const BOOL created = host == ::GetHostWindow()
                             ? CreateHackSceneWindow(*app)
                             : CreatePreviewWindow(*app, CWnd::FromHandle(host));
    if (!created) ::PostQuitMessage(0);
}

void ApplyOverrides(const HackCommand& command) {
    using namespace settings;
    if (command.count >= 0) AfxSetProfileOverride(kSection, kUfoCount, command.count);
    if (command.stars >= 0) AfxSetProfileOverride(kSection, kStars, command.stars);
    if (command.background >= 0) AfxSetProfileOverride(kSection, kBackground, command.background);
    if (command.movement >= 0) AfxSetProfileOverride(kSection, kMovement, command.movement);
    if (command.craftTypes >= 0) {
        const char* names[] = {kType1, kType2, kType3, kType4};
        for (int t = 0; t < 4; ++t)
            AfxSetProfileOverride(kSection, names[t], (command.craftTypes >> t) & 1);
    }
}

void PrintHex(const char* what, unsigned long id) {
    std::fprintf(stderr, "orvandel: %s 0x%lx names no window\n", what, id);
}

}  // namespace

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

BOOL StartPreview(CWinApp& app, const char* parentHandleText) {
    // A missing handle, one that converts to 0 (or is negative), or one that names no window
    // ends the program without a window, as an unknown switch does.
    long handle = ParsePreviewParent(parentHandleText);
    if (handle <= 0) {
        std::fprintf(stderr, "orvandel: /p needs the id of a window (decimal or 0x...)\n");
        return FALSE;
    }
    HWND parentHandle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
    if (!::IsWindow(parentHandle)) {
        PrintHex("the /p window", static_cast<unsigned long>(handle));
        return FALSE;
    }
    // The preview follows its parent's size.
    ::SetHostResizeProc(RebuildScene);
    return CreatePreviewWindow(app, CWnd::FromHandle(parentHandle));
}

BOOL StartFullScreen(CWinApp& app) { return CreateFullScreenWindow(app); }

BOOL StartHackMode(CWinApp& app, const HackCommand& command) {
    ApplyOverrides(command);
    g_showFrameRate = command.fps;
    HWND host = nullptr;
    switch (command.host) {
        case HackCommand::Host::OwnWindow:
            host = ::CreateOwnHostWindow("Orvandel", kOwnWindowWidth, kOwnWindowHeight);
            if (!host) std::fprintf(stderr, "orvandel: cannot create a window\n");
            break;
        case HackCommand::Host::WindowId:
        case HackCommand::Host::Root: {
            HWND named = command.windowId != 0
                             ? reinterpret_cast<HWND>(std::uintptr_t(command.windowId))
                             : ::GetRootHostWindow();
            if (named && ::SetHostWindow(named)) {
                host = named;
            } else if (command.host == HackCommand::Host::WindowId) {
                PrintHex("--window-id", command.windowId);
            } else if (command.windowId != 0) {
                PrintHex("$XSCREENSAVER_WINDOW", command.windowId);
            } else {
                std::fprintf(stderr, "orvandel: the display has no root window to draw on\n");
            }
            break;
        }
    }
    if (!host) std::exit(1);  // the host shows what went wrong from the line above
    ::SetHostResizeProc(RebuildScene);
    return CreateHackSceneWindow(app);
}
