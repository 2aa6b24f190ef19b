// The windows and dialogs each run mode opens. Each is built by the module that owns it (the
// saver scene, the settings and about dialogs).
#pragma once

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"

struct SettingsValues;

// Creates the preview's scene window as a child filling `parent` and makes it the main window.
BOOL CreatePreviewWindow(CWinApp& app, CWnd* parent);
// Creates the full-screen saver window and makes it the main window.
BOOL CreateFullScreenWindow(CWinApp& app);
// Runs the settings dialog on `values`; answers what DoModal answers.
int RunSettingsDialogModal(CWnd* pParent, SettingsValues& values);
// Runs the about box modally.
void RunAboutDialog();
