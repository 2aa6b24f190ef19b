// What each run mode opens. Modes whose window is not part of this build yet say so in one line
// and end the program without a window, rather than pretending to run.
#include "app/ModeWindows.h"

#include <cstdio>

#include "app/SaverApp.h"
#include "app/SettingsValues.h"

namespace {

void Unavailable(const char* what) {
    std::fprintf(stderr, "orvandel: %s is not part of this build yet\n", what);
}

}  // namespace

int RunSettingsDialogModal(CWnd*, SettingsValues&) {
    Unavailable("the settings dialog");
    return IDCANCEL;
}

void RunAboutDialog() { Unavailable("the about box"); }

void CSaverApp::OnAppAbout() { RunAboutDialog(); }
