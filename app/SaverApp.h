// CSaverApp: the application object. It picks the run mode from the first command-line argument:
// the settings dialog, a live preview inside another program's window, or the full-screen saver;
// or, from hack mode's long forms anywhere on the line, the scene inside a host's window.
#pragma once

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"

class CSaverApp : public CWinApp {
public:
    CSaverApp();
    ~CSaverApp() override;

    BOOL InitInstance() override;

    // TRUE when the argument selects the one-letter switch: its first character after at most
    // one leading '-' or '/' is the letter, in either case; the rest is ignored.
    static BOOL MatchSwitch(const char* pszArg, const char* pszSwitch);

    // The settings mode: read the settings, run the dialog, store them on OK.
    void RunSettingsDialog(CWnd* pParent);

    void OnAppAbout();

    DECLARE_MESSAGE_MAP()

private:
    // Hack mode's command line: usage, version, a failure (status 1) or the run in a host.
    BOOL StartHackCommand(int argc, char** argv);
    // The idle runner's command line: a failure (usage, status 1) or the runner until stopped.
    BOOL RunIdleCommand(int argc, char** argv);
};
