// What the dialog manager keeps for each dialog window. Internal to the dialog manager.
#pragma once

#include "platform/win/dialog/Dialog.h"

namespace win {

struct DialogState {
    DLGPROC proc = nullptr;
    LPARAM param = 0;
    HFONT font = nullptr;
    int baseX = 0, baseY = 0;   // pixels per 4 and 8 dialog units
    int defaultId = 0;          // 0: none
    HWND savedFocus = nullptr;  // the control to focus again when the dialog is activated
    bool ended = false;
    INT_PTR result = 0;
};

// The state of a dialog window; null for any other window.
DialogState* FindDialogState(HWND hDlg);

// The control of `hDlg` that holds `hwnd` (hwnd itself for a direct child); null otherwise.
HWND DialogControlOf(HWND hDlg, HWND hwnd);

// Remembers the focused control when it belongs to the dialog.
void NoteDialogFocus(HWND hDlg);

}  // namespace win
