// The saver runs and how their scene follows a new size of the window that holds it.
#include "app/RunModes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/Settings.h"
#include "platform/afx/CRect.h"
#include "platform/afx/ProfileOverrides.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinHost.h"
#include "saver/FrameRateSaverWnd.h"
#include "saver/FullScreenWnd.h"
#include "saver/SaverWnd.h"

namespace {

constexpr int kOwnWindowWidth = 1280;
constexpr int kOwnWindowHeight = 720;
// The smallest screen a monitor shows (VGA). A host smaller than it either way is a settings
// app's preview pane or a small window, where the full screen's craft (up to 120x70 each, as
// many as the settings say) would crowd it: such a host gets the preview's scene.
constexpr int kSmallestScreenWidth = 640;
constexpr int kSmallestScreenHeight = 480;

bool g_showFrameRate = false;

// A window that could not be created ends the program instead of leaving a message loop with
// nothing that could ever end it. The object is not touched after a failure: once its window
// existed, its destruction has already deleted it.

// The seed of a hack-mode scene (or of one output's full-screen run): the tick count the
// construction seeded with, mixed with the host window (the output) and the process. A host
// starts one run per monitor within the same millisecond, and each is to have a scene of its own.
unsigned HackSceneSeed(DWORD tick, std::uintptr_t host, DWORD process) {
    std::uint64_t h = tick;
    for (std::uint64_t part : {std::uint64_t(host), std::uint64_t(process)})
        h ^= part + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    // Spread every input bit over the whole seed: nearby ids must not give nearby seeds.
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return unsigned(h);
}

BOOL CreateHackSceneWindow(CWinApp& app) {
    // No parent: the full-screen scene, at the host's size, which is the screen's in this mode.
    CSaverWnd* wnd = g_showFrameRate ? new CFrameRateSaverWnd : new CSaverWnd(TRUE);
    // Reseeded after the construction's seed, so that the three switches keep theirs.
    std::srand(HackSceneSeed(::GetTickCount(), reinterpret_cast<std::uintptr_t>(::GetHostWindow()),
                             ::GetCurrentProcessId()));
    const CRect rect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    wnd->m_bPreviewScene =
        rect.Width() < kSmallestScreenWidth || rect.Height() < kSmallestScreenHeight;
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
    // One output's copy of a run per output: its copies start within the same millisecond, and
    // each is to have a scene of its own.
    if (const UINT_PTR output = ::GetFullScreenOutputKey(); output != 0)
        std::srand(HackSceneSeed(::GetTickCount(), output, ::GetCurrentProcessId()));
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

BOOL StartFullScreen(CWinApp& app) {
    // A desktop that gives each output a window of its own runs one copy of the saver on each.
    int status = 0;
    if (::RunFullScreenPerOutput(AfxGetArgc(), AfxGetArgv(), &status)) std::exit(status);
    return CreateFullScreenWindow(app);
}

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
    if (CreateHackSceneWindow(app)) return TRUE;
    // A window that exists but cannot hold ours, such as an input-only one, fails the same way.
    std::fprintf(stderr, "orvandel: cannot draw in window 0x%lx\n",
                 static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(host)));
    std::exit(1);
}
