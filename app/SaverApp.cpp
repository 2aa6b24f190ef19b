// The application object: start-up, the choice of run mode, the settings run and the about box.
#include "app/SaverApp.h"

#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/RunModes.h"
#include "app/Settings.h"
#include "platform/afx/CString.h"
#include "platform/win/WinHost.h"
#include "platform/win/WinIdle.h"
#include "ui/AboutDlg.h"

BEGIN_MESSAGE_MAP(CSaverApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CSaverApp::CSaverApp() = default;

CSaverApp::~CSaverApp() = default;

BOOL CSaverApp::MatchSwitch(const char* pszArg, const char* pszSwitch) {
    if (!pszArg || !pszSwitch) return FALSE;
    if (*pszArg == '-' || *pszArg == '/') ++pszArg;  // only one is skipped
    CString rest(pszArg);
    rest.MakeLower();
    CString first = rest.Left(1);
    return first.CompareNoCase(pszSwitch) == 0 ? TRUE : FALSE;
}

BOOL CSaverApp::InitInstance() {
    Enable3dControlsStatic();
    SetRegistryKey("Brackwyn");

    int argc = AfxGetArgc();
    char** argv = AfxGetArgv();
    // Hack mode's long forms come before the switches; without them nothing below changes.
    if (IsHackCommandLine(argc, argv)) return StartHackCommand(argc, argv);
    if (IsIdleCommandLine(argc, argv)) return RunIdleCommand(argc, argv);
    if (argc <= 1 || MatchSwitch(argv[1], "c")) {
        RunSettingsDialog(CWnd::FromHandle(::GetActiveWindow()));
        return FALSE;
    }
    if (MatchSwitch(argv[1], "p")) {
        ::PreferXDisplay();  // the parent is an X window
        return StartPreview(*this, argc > 2 ? argv[2] : nullptr);
    }
    if (MatchSwitch(argv[1], "s")) return StartFullScreen(*this);
    return FALSE;  // no switch matched: nothing is shown
}

BOOL CSaverApp::StartHackCommand(int argc, char** argv) {
    // A host may stop its hack at any moment, even before the display is open.
    ::TakeStopSignals();
    ::PreferXDisplay();  // hosts name X windows
    const HackCommand command = ParseHackCommand(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
    switch (command.action) {
        case HackCommand::Action::Help:
            std::fputs(HackUsage().c_str(), stdout);
            return FALSE;
        case HackCommand::Action::Version:
            std::fputs(VersionLine().c_str(), stdout);
            return FALSE;
        case HackCommand::Action::Fail:
            // A host shows this line to the user when the hack exits with a failure.
            std::fprintf(stderr, "%s\n", command.error.c_str());
            std::exit(1);
        case HackCommand::Action::Run:
            break;
    }
    return StartHackMode(*this, command);
}

BOOL CSaverApp::RunIdleCommand(int argc, char** argv) {
    const IdleCommand command = ParseIdleCommand(argc, argv);
    if (!command.ok) {
        std::fprintf(stderr, "%s\n%s", command.error.c_str(), IdleUsage().c_str());
        std::exit(1);
    }
    // The runner opens no display of its own: each saver it starts is a process of its own.
    const int status = ::RunSaverWhenIdle(command.idleMs);
    if (status != 0) std::exit(status);
    return FALSE;
}

void CSaverApp::RunSettingsDialog(CWnd* pParent) {
    SettingsValues values = ReadDialogSettings(*this);
    if (RunSettingsDialogModal(pParent, values) == IDOK) WriteDialogSettings(*this, values);
}

void CSaverApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}
