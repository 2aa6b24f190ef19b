// CAboutDlg: the about box (template 100) with the program's name, version and the maker's logo.
#pragma once

#include "gfx/MyBitmap256.h"
#include "platform/afx/CDialog.h"
#include "res/resource_ids.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    enum { IDD = IDD_ABOUTBOX };

    CMyBitmap256 m_Logo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};
