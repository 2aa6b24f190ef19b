// The settings dialog: data exchange with the controls, the craft pictures painted inside their
// frames, the star slider enabled only for the starfield, and the About button.
#include "ui/SettingsDlg.h"

#include "platform/afx/CDataExchange.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinApp.h"
#include "res/resource_ids.h"

namespace {

constexpr int kDesktop = IDC_DESKTOP;
constexpr int kUfoCount = IDC_UFO_COUNT;
constexpr int kAbout = IDC_ABOUT;
constexpr int kType2 = IDC_TYPE2;
constexpr int kType1 = IDC_TYPE1;
constexpr int kType3 = IDC_TYPE3;
constexpr int kPreview1 = IDC_PREVIEW1;
constexpr int kPreview2 = IDC_PREVIEW2;
constexpr int kPreview3 = IDC_PREVIEW3;
constexpr int kType4 = IDC_TYPE4;
constexpr int kPreview4 = IDC_PREVIEW4;
constexpr int kStarfield = IDC_STARFIELD;
constexpr int kStarSlider = IDC_STAR_SLIDER;
constexpr int kStarsNone = IDC_STARS_NONE;
constexpr int kStarsLots = IDC_STARS_LOTS;
constexpr int kBounce = IDC_BOUNCE;

constexpr UINT kStillType2 = IDB_STILL_TYPE2;
constexpr UINT kStillType1 = IDB_STILL_TYPE1;
constexpr UINT kStillType3 = IDB_STILL_TYPE3;
constexpr UINT kStillType4 = IDB_STILL_TYPE4;

}  // namespace

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
ON_BN_CLICKED(kAbout, OnAbout)
ON_WM_PAINT()
ON_WM_CREATE()
ON_BN_CLICKED(kDesktop, OnDesktop)
ON_BN_CLICKED(kStarfield, OnStarfield)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CSettingsDlg::CSettingsDlg(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_Background(-1),
      m_UfoCount(0),
      m_Type3(0),
      m_Type2(0),
      m_Type1(0),
      m_Movement(-1),
      m_Type4(0),
      m_Stars(0) {}

// Members go in reverse order of declaration: the pictures (last first), then the slider's
// object, then the dialog base.
CSettingsDlg::~CSettingsDlg() = default;

void CSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kStarSlider, m_StarSlider);
    DDX_Radio(pDX, kDesktop, m_Background);
    DDX_Text(pDX, kUfoCount, m_UfoCount);
    DDV_MinMaxInt(pDX, m_UfoCount, 1, 40);
    DDX_Check(pDX, kType3, m_Type3);
    DDX_Check(pDX, kType2, m_Type2);
    DDX_Check(pDX, kType1, m_Type1);
    DDX_Radio(pDX, kBounce, m_Movement);
    DDX_Check(pDX, kType4, m_Type4);
}

int CSettingsDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
    // The pictures are loaded before the controls exist; a failed load leaves its frame empty.
    m_Preview1.LoadBitmapResource(kStillType2, TRUE);
    m_Preview2.LoadBitmapResource(kStillType1, TRUE);
    m_Preview3.LoadBitmapResource(kStillType3, TRUE);
    m_Preview4.LoadBitmapResource(kStillType4, TRUE);
    return 0;
}

BOOL CSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // Every frame takes the first picture's size plus its one-pixel outline.
    int w = m_Preview1.m_size.cx, h = m_Preview1.m_size.cy;
    for (int id : {kPreview1, kPreview2, kPreview3, kPreview4}) {
        if (CWnd* frame = GetDlgItem(id))
            frame->SetWindowPos(nullptr, 0, 0, w + 2, h + 2, SWP_NOMOVE | SWP_NOZORDER);
    }

    if (m_Background == 0) EnableStarControls(FALSE);

    m_StarSlider.SetRangeMin(0, FALSE);
    m_StarSlider.SetRangeMax(1000, FALSE);
    m_StarSlider.SetTicFreq(100);
    m_StarSlider.SetLineSize(50);
    m_StarSlider.SetPageSize(100);
    m_StarSlider.SetPos(m_Stars);
    return TRUE;
}

void CSettingsDlg::OnPaint() {
    CPaintDC dc(this);
    struct Picture {
        int frameId;
        CMyBitmap256* picture;
    };
    const Picture pictures[] = {{kPreview1, &m_Preview1},
                                {kPreview2, &m_Preview2},
                                {kPreview3, &m_Preview3},
                                {kPreview4, &m_Preview4}};
    for (const Picture& p : pictures) {
        CWnd* frame = GetDlgItem(p.frameId);
        if (!frame) continue;
        CRect r;
        frame->GetWindowRect(&r);
        ScreenToClient(&r);
        // Inside the frame's one-pixel outline; a picture that failed to load draws nothing.
        p.picture->BltImage(&dc, r.left + 1, r.top + 1, p.picture->m_size.cx, p.picture->m_size.cy,
                            0, 0, SRCCOPY);
    }
}

void CSettingsDlg::OnDesktop() { EnableStarControls(FALSE); }

void CSettingsDlg::OnStarfield() { EnableStarControls(TRUE); }

void CSettingsDlg::OnAbout() {
    // Posted, so that the about box opens from the dialog's own loop once this click is done.
    PostMessage(WM_COMMAND, ID_APP_ABOUT, 0);
}

void CSettingsDlg::OnDestroy() {
    CDialog::OnDestroy();
    m_Stars = m_StarSlider.GetPos();
}

void CSettingsDlg::EnableStarControls(BOOL bEnable) {
    m_StarSlider.EnableWindow(bEnable);
    if (CWnd* none = GetDlgItem(kStarsNone)) none->EnableWindow(bEnable);
    if (CWnd* lots = GetDlgItem(kStarsLots)) lots->EnableWindow(bEnable);
}
