// The eight settings as the settings run reads them before the dialog and writes them after OK,
// each under its own name and always in the same order.
#pragma once

class CWinApp;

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
