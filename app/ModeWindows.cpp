// The application's about command opens the about box.
#include "app/ModeWindows.h"

#include "app/SaverApp.h"

void CSaverApp::OnAppAbout() { RunAboutDialog(); }
