// The dialog manager: dialog windows built from templates, their default procedure, keyboard
// navigation (tab stops, groups, mnemonics, Enter and Escape) and the modal loop.
#pragma once

#include "platform/win/WinFramework.h"
#include "platform/win/WinUser.h"
#include "platform/win/dialog/DialogTemplate.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// The procedure of the dialog class. It offers each message to the dialog's DLGPROC first (a
// nonzero answer means handled) and then does the dialog's default handling: WM_CLOSE becomes
// the Cancel command, activation keeps and restores the focused control, the background is the
// button face.
LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Handles keyboard navigation when `msg` is for the dialog or one of its controls, and otherwise
// translates and dispatches it. FALSE (and nothing done) for messages of other windows.
BOOL IsDialogMessage(HWND hDlg, MSG* msg);

// The next (or previous) visible, enabled control with WS_TABSTOP after `hCtl`, wrapping; the
// first one when `hCtl` is NULL.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// The next (or previous) visible, enabled control of hCtl's group (the controls from one with
// WS_GROUP up to the next one with WS_GROUP), wrapping; static controls are passed over.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

namespace win {

// Creates a dialog window and its controls from a template, sends WM_INITDIALOG, and shows the
// dialog when the template says WS_VISIBLE. A template with `owner` is placed relative to the
// owner's top-left corner, otherwise relative to the screen's. NULL when the window or one of the
// controls cannot be made.
HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc,
                              LPARAM param);

// The font of a dialog.
HFONT DialogFont(HWND hDlg);

}  // namespace win
