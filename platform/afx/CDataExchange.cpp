// Dialog data exchange: the helpers for radio groups, integer text, check boxes, control
// binding and range validation, with the framework's messages for invalid input.
#include "platform/afx/CDataExchange.h"

#include <climits>
#include <string>

#include "platform/afx/AfxMessageBox.h"
#include "platform/afx/CString.h"
#include "platform/afx/CWnd.h"
#include "platform/win/WinCtrl.h"
#include "platform/win/WinFramework.h"

namespace {

constexpr const char* kParseIntFailure = "Please enter an integer.";
constexpr const char* kParseIntRange = "Please enter an integer between %1 and %2.";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsRadioButton(HWND h) {
    return (::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// The framework's message text with %1 and %2 replaced.
std::string FormatString2(const char* format, const std::string& one, const std::string& two) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            out += p[1] == '1' ? one : two;
            ++p;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    m_bFailed = TRUE;
    if (!m_bSaveAndValidate || !m_hWndLastControl || !m_pDlgWnd) return;
    win::SetDialogFocus(m_pDlgWnd->m_hWnd, m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
}

bool AfxParseDecimalInt(const char* text, int* value) {
    if (!text) return false;
    const char* p = text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > 1LL + INT_MAX) return false;  // too long for an int
    }
    while (IsBlank(*p)) ++p;
    if (*p) return false;
    if (negative) n = -n;
    if (n < INT_MIN || n > INT_MAX) return false;
    *value = int(n);
    return true;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (pDX->m_bFailed || rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h) rControl.SubclassWindow(h);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->m_bFailed) return;
    HWND first = pDX->PrepareCtrl(nIDC);
    if (!first) return;
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h != first && (::GetWindowLong(h, GWL_STYLE) & WS_GROUP)) break;
        if (!IsRadioButton(h)) continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(h, BM_GETCHECK, 0, 0) == LRESULT(BST_CHECKED)) value = index;
        } else {
            ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->m_bFailed) return;
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        int n = ::GetWindowTextLength(h);
        std::string text(std::size_t(n < 0 ? 0 : n) + 1, '\0');
        ::GetWindowText(h, text.data(), int(text.size()));
        int parsed = 0;
        if (!AfxParseDecimalInt(text.c_str(), &parsed)) {
            AfxMessageBox(kParseIntFailure);
            pDX->Fail();
            return;
        }
        value = parsed;
    } else {
        ::SetWindowText(h, std::to_string(value).c_str());
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
    if (value >= minVal && value <= maxVal) return;
    std::string message =
        FormatString2(kParseIntRange, std::to_string(minVal), std::to_string(maxVal));
    AfxMessageBox(message.c_str());
    pDX->Fail();
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->m_bFailed) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        value = int(::SendMessage(h, BM_GETCHECK, 0, 0));
    } else {
        if (value < 0 || value > 2) value = 0;
        ::SendMessage(h, BM_SETCHECK, WPARAM(value), 0);
    }
}
