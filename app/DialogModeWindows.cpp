// The settings run's dialog and the about box, as the application object opens them.
#include "app/ModeWindows.h"
#include "app/SettingsValues.h"
#include "ui/AboutDlg.h"
#include "ui/SettingsDlg.h"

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

void RunAboutDialog() {
    CAboutDlg dlg;
    dlg.DoModal();
}
