// The about box: the logo is drawn one pixel inside the invisible frame 1019.
#include "ui/AboutDlg.h"

#include "platform/afx/CPaintDC.h"
#include "res/resource_ids.h"

namespace {

constexpr int kLogoArea = IDC_LOGO_AREA;
constexpr UINT kLogo = IDB_LOGO;

}  // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD, nullptr) {}

// The logo is released with its member, then the dialog base.
CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Logo.LoadBitmapResource(kLogo, FALSE);  // without the logo the box shows its texts only
    return TRUE;
}

void CAboutDlg::OnPaint() {
    CPaintDC dc(this);
    CWnd* area = GetDlgItem(kLogoArea);
    if (!area) return;
    CRect r;
    area->GetWindowRect(&r);
    ScreenToClient(&r);
    m_Logo.BltImage(&dc, r.left + 1, r.top + 1, m_Logo.m_size.cx, m_Logo.m_size.cy, 0, 0, SRCCOPY);
}
