// The application object: start-up, the choice of run mode, and the settings run.
#include "app/SaverApp.h"

#include "app/ModeWindows.h"
#include "app/RunModes.h"
#include "app/SettingsValues.h"
#include "platform/afx/CString.h"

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
    if (argc <= 1 || MatchSwitch(argv[1], "c")) {
        RunSettingsDialog(CWnd::FromHandle(::GetActiveWindow()));
        return FALSE;
    }
    if (MatchSwitch(argv[1], "p")) return StartPreview(*this, argc > 2 ? argv[2] : nullptr);
    if (MatchSwitch(argv[1], "s")) return StartFullScreen(*this);
    return FALSE;  // no switch matched: nothing is shown
}

void CSaverApp::RunSettingsDialog(CWnd* pParent) {
    SettingsValues values = ReadDialogSettings(*this);
    if (RunSettingsDialogModal(pParent, values) == IDOK) WriteDialogSettings(*this, values);
}
