// Keyboard navigation in dialogs: Tab and Shift+Tab over the tab stops, arrow keys within a
// group, mnemonics (Alt+letter always, a plain letter when the focused control takes no
// characters), Enter for the focused or default push button, Escape for Cancel.
#include <cctype>
#include <string>
#include <vector>

#include "platform/win/WinCtrl.h"
#include "platform/win/dialog/Dialog.h"
#include "platform/win/dialog/DialogState.h"

namespace {

std::vector<HWND> Controls(HWND hDlg) {
    std::vector<HWND> out;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

DWORD StyleOf(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)); }

bool Usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

UINT DlgCode(HWND h, WPARAM key = 0, const MSG* msg = nullptr) {
    return UINT(SendMessage(h, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg)));
}

int IndexOf(const std::vector<HWND>& list, HWND h) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == h) return int(i);
    return -1;
}

// The radio button of hCtl's group that is checked, or hCtl when none is.
HWND CheckedRadioOfGroup(HWND hDlg, HWND hCtl) {
    if (!(DlgCode(hCtl) & DLGC_RADIOBUTTON)) return hCtl;
    if (SendMessage(hCtl, BM_GETCHECK, 0, 0) == LRESULT(BST_CHECKED)) return hCtl;
    for (HWND h = GetNextDlgGroupItem(hDlg, hCtl, FALSE); h && h != hCtl;
         h = GetNextDlgGroupItem(hDlg, h, FALSE)) {
        if ((DlgCode(h) & DLGC_RADIOBUTTON) &&
            SendMessage(h, BM_GETCHECK, 0, 0) == LRESULT(BST_CHECKED))
            return h;
    }
    return hCtl;
}

// The character after a single '&' in a control's text, lower-cased; 0 when there is none.
char MnemonicOf(HWND h) {
    int n = GetWindowTextLength(h);
    if (n <= 0) return 0;
    std::string text(std::size_t(n) + 1, '\0');
    GetWindowText(h, text.data(), n + 1);
    for (std::size_t i = 0; i + 1 < text.size() && text[i]; ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

bool IsPushButton(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

void Command(HWND hDlg, int id, HWND control) {
    SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(control));
}

// Acts on the control whose mnemonic is `ch`, searching from the one after `from` and wrapping,
// so that repeated presses visit controls that share a letter.
bool Mnemonic(HWND hDlg, HWND from, char32_t ch) {
    if (ch == 0 || ch > 0x7F) return false;
    char wanted = char(std::tolower(int(ch)));
    std::vector<HWND> list = Controls(hDlg);
    if (list.empty()) return false;
    int start = IndexOf(list, from);
    for (std::size_t step = 1; step <= list.size(); ++step) {
        HWND h = list[(std::size_t(start + 1) + step - 1) % list.size()];
        if (!Usable(h)) continue;
        UINT code = DlgCode(h);
        bool isStatic = (code & DLGC_STATIC) != 0;
        if (isStatic && (StyleOf(h) & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
        if (MnemonicOf(h) != wanted) continue;
        if (isStatic) {
            // A label (or group box) passes the focus to the next tab stop after it.
            if (HWND next = GetNextDlgTabItem(hDlg, h, FALSE)) win::SetDialogFocus(hDlg, next);
        } else if (IsPushButton(code)) {
            SendMessage(h, BM_CLICK, 0, 0);
        } else if (code & DLGC_BUTTON) {
            win::SetDialogFocus(hDlg, h);
            SendMessage(h, BM_CLICK, 0, 0);
        } else {
            win::SetDialogFocus(hDlg, h);
        }
        return true;
    }
    return false;
}

bool HandleKeyDown(HWND hDlg, MSG* msg) {
    HWND focus = win::DialogControlOf(hDlg, GetFocus());
    UINT code = focus ? DlgCode(msg->hwnd, msg->wParam, msg) : 0;
    if (code & DLGC_WANTALLKEYS) return false;
    bool shift = GetKeyState(int(VK_SHIFT)) < 0;
    switch (UINT(msg->wParam)) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return false;
            HWND next = GetNextDlgTabItem(hDlg, focus, shift ? TRUE : FALSE);
            if (next) win::SetDialogFocus(hDlg, CheckedRadioOfGroup(hDlg, next));
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if ((code & DLGC_WANTARROWS) || !focus) return false;
            bool previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(hDlg, focus, previous ? TRUE : FALSE);
            if (next && next != focus) {
                win::SetDialogFocus(hDlg, next);
                // Moving onto a radio button selects it.
                if (DlgCode(next) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
            }
            return true;
        }
        case VK_RETURN: {
            if (focus && IsPushButton(code) && IsWindowEnabled(focus)) {
                Command(hDlg, GetDlgCtrlID(focus), focus);
                return true;
            }
            LRESULT def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
            int id =
                HIWORD(std::uintptr_t(def)) == DC_HASDEFID ? LOWORD(std::uintptr_t(def)) : IDOK;
            HWND button = GetDlgItem(hDlg, id);
            if (!button || IsWindowEnabled(button)) Command(hDlg, id, button);
            return true;
        }
        case VK_ESCAPE: {
            HWND cancel = GetDlgItem(hDlg, IDCANCEL);
            if (!cancel || IsWindowEnabled(cancel)) Command(hDlg, IDCANCEL, cancel);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

BOOL IsDialogMessage(HWND hDlg, MSG* msg) {
    if (!msg || !hDlg || !win::FindDialogState(hDlg)) return FALSE;
    if (msg->hwnd != hDlg && !win::DialogControlOf(hDlg, msg->hwnd)) return FALSE;
    win::NoteDialogFocus(hDlg);
    switch (msg->message) {
        case WM_KEYDOWN:
            if (HandleKeyDown(hDlg, msg)) return TRUE;
            break;
        case WM_CHAR: {
            HWND focus = win::DialogControlOf(hDlg, GetFocus());
            UINT code = focus ? DlgCode(msg->hwnd, msg->wParam, msg) : 0;
            if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
            if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B) return TRUE;
            if (Mnemonic(hDlg, focus, char32_t(msg->wParam))) return TRUE;
            break;
        }
        case WM_SYSCHAR:
            // Alt with a letter no control claims does nothing.
            Mnemonic(hDlg, win::DialogControlOf(hDlg, GetFocus()), char32_t(msg->wParam));
            return TRUE;
        default:
            break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> list = Controls(hDlg);
    int n = int(list.size());
    if (n == 0) return nullptr;
    int at = hCtl ? IndexOf(list, win::DialogControlOf(hDlg, hCtl)) : -1;
    for (int step = 1; step <= n; ++step) {
        int i;
        if (at < 0)
            i = bPrevious ? n - step : step - 1;
        else
            i = ((bPrevious ? at - step : at + step) % n + n) % n;
        HWND h = list[std::size_t(i)];
        if ((StyleOf(h) & WS_TABSTOP) && Usable(h)) return h;
    }
    return hCtl;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> list = Controls(hDlg);
    int at = IndexOf(list, win::DialogControlOf(hDlg, hCtl));
    if (at < 0) return nullptr;
    int first = at;
    while (first > 0 && !(StyleOf(list[std::size_t(first)]) & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < int(list.size()) && !(StyleOf(list[std::size_t(last + 1)]) & WS_GROUP))
        ++last;
    int size = last - first + 1;
    for (int step = 1; step < size; ++step) {
        int offset = ((at - first) + (bPrevious ? -step : step)) % size;
        if (offset < 0) offset += size;
        HWND h = list[std::size_t(first + offset)];
        if (Usable(h) && !(DlgCode(h) & DLGC_STATIC)) return h;
    }
    return list[std::size_t(at)];
}
