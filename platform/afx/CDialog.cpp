// The framework's dialog: template loading, the modal run around the dialog manager, data
// exchange and the OK and Cancel commands.
#include "platform/afx/CDialog.h"

#include "platform/afx/CDataExchange.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/WinFramework.h"
#include "platform/win/WinUser.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

HWND TopLevelOf(HWND hwnd) {
    while (hwnd && (::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = ::GetParent(hwnd);
    return hwnd;
}

}  // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    // A dialog object going away with its window still open takes the window with it.
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal() {
    if (!win::HasDialogTemplate(m_nIDHelp) || m_hWnd) return -1;

    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main && main->m_hWnd ? main->m_hWnd : ::GetActiveWindow();
    }
    // The window a host named on the command line, another program's.
    if (!owner) owner = win::TakeStartupDialogOwner();
    owner = TopLevelOf(owner);
    if (owner && !::IsWindow(owner)) owner = nullptr;

    bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner) ::EnableWindow(owner, FALSE);

    m_nModalResult = -1;
    m_bInModal = true;
    AfxHookWindowCreate(this);
    HWND hDlg = win::CreateDialogFromResource(m_nIDHelp, owner);
    AfxHookWindowCreate(nullptr);
    INT_PTR result = -1;
    if (hDlg) {
        ::ShowWindow(hDlg, SW_SHOW);
        result = win::RunModalLoop(hDlg);
        if (result < 0 && m_nModalResult >= 0) result = m_nModalResult;
    }
    m_bInModal = false;

    // The owner comes back before the dialog goes, so that it takes the activation at once.
    if (disableOwner) ::EnableWindow(owner, TRUE);
    if (hDlg && ::IsWindow(hDlg)) {
        ::ShowWindow(hDlg, SW_HIDE);
        if (owner) ::SetActiveWindow(owner);
        ::DestroyWindow(hDlg);
    }
    return result;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG) return CWnd::WindowProc(message, wParam, lParam);
    RECT before{};
    GetWindowRect(&before);
    BOOL focusFirst = OnInitDialog();
    if (!m_hWnd) return FALSE;
    RECT after{};
    GetWindowRect(&after);
    // A dialog that its initialisation did not place is centred over its owner.
    if (after.left == before.left && after.top == before.top) CenterOverOwner();
    return focusFirst;
}

void CDialog::CenterOverOwner() { win::CenterDialog(m_hWnd, ::GetWindow(m_hWnd, GW_OWNER)); }
