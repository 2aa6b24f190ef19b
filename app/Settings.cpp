// The settings run's reads and writes of the eight saved settings, and its dialog.
#include "app/Settings.h"

#include "platform/afx/CWinApp.h"
#include "ui/SettingsDlg.h"

SettingsValues ReadDialogSettings(CWinApp& app) {
    using namespace settings;
    SettingsValues v;
    // Each value goes into an int, as the dialog's members are.
    v.Background = int(app.GetProfileInt(kSection, kBackground, dialog_default::kBackground));
    v.Movement = int(app.GetProfileInt(kSection, kMovement, dialog_default::kMovement));
    v.UfoCount = int(app.GetProfileInt(kSection, kUfoCount, dialog_default::kUfoCount));
    v.Type1 = int(app.GetProfileInt(kSection, kType1, dialog_default::kType1));
    v.Type2 = int(app.GetProfileInt(kSection, kType2, dialog_default::kType2));
    v.Type3 = int(app.GetProfileInt(kSection, kType3, dialog_default::kType3));
    v.Type4 = int(app.GetProfileInt(kSection, kType4, dialog_default::kType4));
    v.Stars = int(app.GetProfileInt(kSection, kStars, dialog_default::kStars));
    return v;
}

void WriteDialogSettings(CWinApp& app, const SettingsValues& v) {
    using namespace settings;
    app.WriteProfileInt(kSection, kBackground, v.Background);
    app.WriteProfileInt(kSection, kMovement, v.Movement);
    app.WriteProfileInt(kSection, kUfoCount, v.UfoCount);
    app.WriteProfileInt(kSection, kType1, v.Type1);
    app.WriteProfileInt(kSection, kType2, v.Type2);
    app.WriteProfileInt(kSection, kType3, v.Type3);
    app.WriteProfileInt(kSection, kType4, v.Type4);
    app.WriteProfileInt(kSection, kStars, v.Stars);
}

int RunSettingsDialogModal(CWnd* pParent, SettingsValues& values) {
    CSettingsDlg dlg(pParent);
    dlg.m_Background = values.Background;
    dlg.m_Movement = values.Movement;
    dlg.m_UfoCount = values.UfoCount;
    dlg.m_Type1 = values.Type1;
    dlg.m_Type2 = values.Type2;
    dlg.m_Type3 = values.Type3;
    dlg.m_Type4 = values.Type4;
    dlg.m_Stars = values.Stars;
    int result = int(dlg.DoModal());
    if (result == IDOK) {
        values.Background = dlg.m_Background;
        values.Movement = dlg.m_Movement;
        values.UfoCount = dlg.m_UfoCount;
        values.Type1 = dlg.m_Type1;
        values.Type2 = dlg.m_Type2;
        values.Type3 = dlg.m_Type3;
        values.Type4 = dlg.m_Type4;
        values.Stars = dlg.m_Stars;
    }
    return result;
}
