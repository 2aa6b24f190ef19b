// CDataExchange: one pass of dialog data exchange, and the exchange helpers a dialog's
// DoDataExchange calls. Saving reads and validates the controls into the members; otherwise the
// members are shown in the controls. After the first failure the remaining helpers do nothing.
#pragma once

#include "platform/win/WinTypes.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    BOOL m_bFailed = FALSE;

    // The control about to be exchanged; a later failure puts the focus back on it.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Ends the exchange as failed: the last prepared control gets the focus, an edit with its
    // whole text selected.
    void Fail();

private:
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Attaches rControl to control nIDC (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// The radio buttons of the group that starts at nIDC, numbered from 0 in template order; -1 for
// none checked.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// An integer in decimal: an optional sign and digits, with blanks and tabs around them.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// Saving only: value must lie in [minVal, maxVal].
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
// A check box's state 0, 1 or 2; another member value shows unchecked and becomes 0.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);

// Parses the integer text of DDX_Text; false when the text is not a decimal integer that fits.
bool AfxParseDecimalInt(const char* text, int* value);
