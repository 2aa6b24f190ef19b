// CDialog: a framework window built from a dialog template and run modally. Its controls and
// members are exchanged through DoDataExchange; OK validates and ends, Cancel ends.
#pragma once

#include "platform/afx/CWnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog: its owner (the parent given, else the main window, else the active
    // window) is disabled while it is open. Returns the EndDialog result, -1 when the dialog
    // could not be made or the program is quitting.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // Fills the controls from the members (FALSE) or reads and validates them back (TRUE).
    // FALSE when a validation failed; the failing control then has the focus.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Exchanges the data into the controls; TRUE lets the dialog manager focus the first tab stop.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    void CenterOverOwner();

    int m_nModalResult = -1;
    bool m_bInModal = false;
};
