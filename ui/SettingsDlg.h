// CSettingsDlg: the settings dialog (template 130). The caller fills the eight value members,
// runs it modally and stores them when it ends with OK; the dialog shows a still picture of each
// craft type beside its check box and keeps the star slider's position in m_Stars.
#pragma once

#include "gfx/MyBitmap256.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CSliderCtrl.h"
#include "res/resource_ids.h"

class CSettingsDlg : public CDialog {
public:
    explicit CSettingsDlg(CWnd* pParent = nullptr);
    ~CSettingsDlg() override;

    enum { IDD = IDD_SETTINGS };

    CSliderCtrl m_StarSlider;
    int m_Background;
    int m_UfoCount;
    BOOL m_Type3;
    BOOL m_Type2;
    BOOL m_Type1;
    int m_Movement;
    BOOL m_Type4;
    int m_Stars;
    CMyBitmap256 m_Preview1;
    CMyBitmap256 m_Preview2;
    CMyBitmap256 m_Preview3;
    CMyBitmap256 m_Preview4;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnAbout();
    void OnPaint();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDesktop();
    void OnStarfield();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void EnableStarControls(BOOL bEnable);
};
