// The settings run's reads and writes of the eight saved settings, and its dialog.
#include "app/Settings.h"

#include "platform/afx/CWinApp.h"
#include "ui/SettingsDlg.h"

namespace {

// One setting as the settings run handles it: its value name, the dialog's default, its field
// and the dialog member of the same name.
struct DialogSetting {
    const char* name;
    int dialogDefault;
    int SettingsValues::*value;
    int CSettingsDlg::*member;
};

// The eight settings in the order the settings run reads and writes them.
constexpr DialogSetting kDialogSettings[] = {
    {settings::kBackground, settings::dialog_default::kBackground, &SettingsValues::Background,
     &CSettingsDlg::m_Background},
    {settings::kMovement, settings::dialog_default::kMovement, &SettingsValues::Movement,
     &CSettingsDlg::m_Movement},
    {settings::kUfoCount, settings::dialog_default::kUfoCount, &SettingsValues::UfoCount,
     &CSettingsDlg::m_UfoCount},
    {settings::kType1, settings::dialog_default::kType1, &SettingsValues::Type1,
     &CSettingsDlg::m_Type1},
    {settings::kType2, settings::dialog_default::kType2, &SettingsValues::Type2,
     &CSettingsDlg::m_Type2},
    {settings::kType3, settings::dialog_default::kType3, &SettingsValues::Type3,
     &CSettingsDlg::m_Type3},
    {settings::kType4, settings::dialog_default::kType4, &SettingsValues::Type4,
     &CSettingsDlg::m_Type4},
    {settings::kStars, settings::dialog_default::kStars, &SettingsValues::Stars,
     &CSettingsDlg::m_Stars},
};

}  // namespace

SettingsValues ReadDialogSettings(CWinApp& app) {
    SettingsValues v;
    // Each value goes into an int, as the dialog's members are.
    for (const DialogSetting& s : kDialogSettings)
        v.*s.value = int(app.GetProfileInt(settings::kSection, s.name, s.dialogDefault));
    return v;
}

void WriteDialogSettings(CWinApp& app, const SettingsValues& v) {
    for (const DialogSetting& s : kDialogSettings)
        app.WriteProfileInt(settings::kSection, s.name, v.*s.value);
}

int RunSettingsDialogModal(CWnd* pParent, SettingsValues& values) {
    CSettingsDlg dlg(pParent);
    for (const DialogSetting& s : kDialogSettings) dlg.*s.member = values.*s.value;
    int result = int(dlg.DoModal());
    if (result == IDOK)
        for (const DialogSetting& s : kDialogSettings) values.*s.value = dlg.*s.member;
    return result;
}
