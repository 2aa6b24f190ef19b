// The settings run's reads of the eight saved settings before the dialog and its writes after OK
// (their names and defaults: saver/SavedSettings.h).
#pragma once

#include "saver/SavedSettings.h"

class CWinApp;
class CWnd;

// The eight settings as the settings run holds them, each under its own name.
struct SettingsValues {
    int Background = 0;
    int Movement = 0;
    int UfoCount = 0;
    int Type1 = 0;
    int Type2 = 0;
    int Type3 = 0;
    int Type4 = 0;
    int Stars = 0;
};

// Reads Background, Movement, UfoCount, Type1, Type2, Type3, Type4, Stars, in this order, with
// the dialog's defaults.
SettingsValues ReadDialogSettings(CWinApp& app);

// Writes all eight values, in the same order.
void WriteDialogSettings(CWinApp& app, const SettingsValues& values);

// Runs the settings dialog on `values` (updated on OK); answers what DoModal answers.
int RunSettingsDialogModal(CWnd* pParent, SettingsValues& values);
