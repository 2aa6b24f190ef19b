// Dialog windows: creation from a template with the template's font and dialog units, the
// dialog class's default procedure, ending and the modal loop.
#include <algorithm>
#include <map>

#include "platform/win/WinCtrl.h"
#include "platform/win/WinGdi.h"
#include "platform/win/dialog/Dialog.h"
#include "platform/win/dialog/DialogState.h"
#include "platform/win/window/DeviceScale.h"
#include "platform/win/window/WindowTable.h"

namespace win {

namespace {

std::map<HWND, DialogState>& States() {
    static std::map<HWND, DialogState> states;
    return states;
}

// The state made for the window being created, taken by its first message.
DialogState* g_pendingState = nullptr;

constexpr COLORREF kButtonFace = RGB(192, 192, 192);
constexpr const char* kDefaultFace = "MS Sans Serif";
constexpr int kDefaultPointSize = 8;

void RegisterDialogClass() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefDlgProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(kButtonFace);
    wc.lpszClassName = WC_DIALOG;
    RegisterClass(&wc);
}

DialogState* StateFor(HWND hDlg) {
    auto it = States().find(hDlg);
    if (it != States().end()) return &it->second;
    if (!g_pendingState) return nullptr;
    DialogState* state = &(States()[hDlg] = *g_pendingState);
    g_pendingState = nullptr;
    return state;
}

int ToPixels(int units, int base, int unitsPerBase) { return MulDiv(units, base, unitsPerBase); }

RECT ItemRect(const DialogItemTemplate& item, const DialogState& s) {
    int x = ToPixels(item.x, s.baseX, 4), y = ToPixels(item.y, s.baseY, 8);
    return RECT{x, y, x + ToPixels(item.cx, s.baseX, 4), y + ToPixels(item.cy, s.baseY, 8)};
}

// The control that should have the focus when the dialog becomes active.
HWND FocusTarget(HWND hDlg, DialogState& s) {
    if (s.savedFocus && IsWindow(s.savedFocus) && IsChild(hDlg, s.savedFocus) &&
        IsWindowVisible(s.savedFocus) && IsWindowEnabled(s.savedFocus))
        return s.savedFocus;
    return GetNextDlgTabItem(hDlg, nullptr, FALSE);
}

LRESULT DefaultHandling(HWND hDlg, DialogState* s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE: {
            // The close box is Cancel, unless the dialog's Cancel button is disabled.
            HWND cancel = GetDlgItem(hDlg, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel)) return 0;
            SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0),
                        reinterpret_cast<LPARAM>(cancel));
            return 0;
        }
        case WM_ACTIVATE:
            if (!s) break;
            if (LOWORD(wParam) == WA_INACTIVE) {
                NoteDialogFocus(hDlg);
            } else if (HWND target = FocusTarget(hDlg, *s)) {
                SetDialogFocus(hDlg, target);
            } else {
                SetFocus(hDlg);
            }
            return 0;
        case WM_SETFOCUS:
            // The dialog itself passes the focus on to its control.
            if (s) {
                if (HWND target = FocusTarget(hDlg, *s)) SetDialogFocus(hDlg, target);
            }
            return 0;
        case WM_NEXTDLGCTL: {
            HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(hDlg, GetFocus(), wParam ? TRUE : FALSE);
            if (target) SetDialogFocus(hDlg, target);
            return 0;
        }
        case DM_GETDEFID:
            if (s && s->defaultId) return LRESULT(MAKELPARAM(s->defaultId, DC_HASDEFID));
            return 0;
        case DM_SETDEFID:
            if (s) s->defaultId = int(wParam);
            return TRUE;
        case WM_GETFONT:
            return s ? reinterpret_cast<LRESULT>(s->font) : 0;
        case WM_INITDIALOG:
            return TRUE;  // focus the first tab stop
        case WM_COMMAND:
            return 0;
        case WM_NCDESTROY:
            if (s) {
                // A dialog destroyed before it ended (another client destroyed its window): a
                // modal loop waiting for it must wake to see it gone, or it would wait forever.
                if (!s->ended) PostMessage(nullptr, WM_NULL, 0, 0);
                if (s->font) DeleteObject(s->font);
                States().erase(hDlg);
            }
            break;
        default:
            break;
    }
    return DefWindowProc(hDlg, message, wParam, lParam);
}

}  // namespace

DialogState* FindDialogState(HWND hDlg) {
    auto it = States().find(hDlg);
    return it == States().end() ? nullptr : &it->second;
}

HWND DialogControlOf(HWND hDlg, HWND hwnd) {
    while (hwnd && hwnd != hDlg) {
        HWND parent = GetParent(hwnd);
        if (parent == hDlg) return (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? hwnd : nullptr;
        if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return nullptr;
        hwnd = parent;
    }
    return nullptr;
}

void NoteDialogFocus(HWND hDlg) {
    DialogState* s = FindDialogState(hDlg);
    if (!s) return;
    if (HWND control = DialogControlOf(hDlg, GetFocus())) s->savedFocus = control;
}

namespace {

bool IsPushButtonControl(HWND hwnd) {
    return hwnd && (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) &
                    (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void SetButtonStyle(HWND button, DWORD style) {
    DWORD current = DWORD(GetWindowLong(button, GWL_STYLE)) & 0xF;
    if (current != style) SendMessage(button, BM_SETSTYLE, style, TRUE);
}

// A push button with the focus is the one Enter presses, so it wears the default frame; away
// from push buttons the dialog's own default button wears it again.
void ShowDefaultFor(HWND hDlg, const DialogState& s, HWND focus) {
    HWND dialogDefault = s.defaultId ? GetDlgItem(hDlg, s.defaultId) : nullptr;
    HWND wearer = IsPushButtonControl(focus) ? focus : dialogDefault;
    for (HWND c = GetWindow(hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsPushButtonControl(c)) continue;
        SetButtonStyle(c, c == wearer ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    }
}

}  // namespace

void SetDialogFocus(HWND hDlg, HWND hCtl) {
    if (!hCtl) return;
    if (DialogState* s = FindDialogState(hDlg)) {
        s->savedFocus = hCtl;
        ShowDefaultFor(hDlg, *s, hCtl);
    }
    SetFocus(hCtl);
    if (SendMessage(hCtl, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(hCtl, EM_SETSEL, 0, -1);
}

HFONT DialogFont(HWND hDlg) {
    DialogState* s = FindDialogState(hDlg);
    return s ? s->font : nullptr;
}

HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
    RegisterDialogClass();
    RegisterStandardControls();

    DialogState state;
    state.proc = proc;
    state.param = param;
    const char* face = t.face.empty() ? kDefaultFace : t.face.c_str();
    int points = t.pointSize > 0 ? t.pointSize : kDefaultPointSize;
    if (!DialogBaseUnits(face, points, &state.baseX, &state.baseY)) return nullptr;
    state.font = CreateFont(-MulDiv(points, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            VARIABLE_PITCH | FF_SWISS, face);

    int x = ToPixels(t.x, state.baseX, 4), y = ToPixels(t.y, state.baseY, 8);
    int width = ToPixels(t.cx, state.baseX, 4), height = ToPixels(t.cy, state.baseY, 8);
    if (owner) {
        RECT ownerRect{};
        GetWindowRect(owner, &ownerRect);
        x += ownerRect.left;
        y += ownerRect.top;
    }
    // The dialog is shown only once its controls exist and WM_INITDIALOG has been answered.
    DWORD style = t.style & ~(WS_VISIBLE | WS_CHILD);
    g_pendingState = &state;
    HWND hDlg = CreateWindowEx(t.exStyle, WC_DIALOG, t.title.c_str(), style, x, y, width, height,
                               owner, nullptr, nullptr, reinterpret_cast<LPVOID>(param));
    g_pendingState = nullptr;
    if (!hDlg) {
        if (state.font) DeleteObject(state.font);
        return nullptr;
    }
    DialogState* s = StateFor(hDlg);
    if (!s) {
        // The window took no message through the dialog class (a failed class): nothing to run.
        DestroyWindow(hDlg);
        if (state.font) DeleteObject(state.font);
        return nullptr;
    }
    if (t.style & DS_CENTER) CenterDialog(hDlg, owner);

    for (const DialogItemTemplate& item : t.items) {
        RECT r = ItemRect(item, *s);
        HWND control =
            CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(),
                           item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           hDlg, reinterpret_cast<HMENU>(std::intptr_t(item.id)), nullptr, nullptr);
        if (!control) {
            DestroyWindow(hDlg);
            return nullptr;
        }
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
        if (!s->defaultId && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            s->defaultId = item.id;
    }

    HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    LRESULT setFocus = SendMessage(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(hDlg) || !(s = FindDialogState(hDlg))) return nullptr;
    if (setFocus) {
        // The focus goes to the first tab stop as soon as the dialog is active.
        s->savedFocus = GetNextDlgTabItem(hDlg, nullptr, FALSE);
        if (GetActiveWindow() == hDlg) SetDialogFocus(hDlg, s->savedFocus);
    } else {
        NoteDialogFocus(hDlg);
    }
    if (t.style & WS_VISIBLE) ShowWindow(hDlg, SW_SHOW);
    return hDlg;
}

void CenterDialog(HWND hDlg, HWND hOver) {
    RECT dlg{};
    GetWindowRect(hDlg, &dlg);
    // A scaled dialog's pixels are larger than the screen's.
    const int scale = WindowDeviceScale(hDlg);
    int screenW = GetSystemMetrics(SM_CXSCREEN) / scale;
    int screenH = GetSystemMetrics(SM_CYSCREEN) / scale;
    RECT area{0, 0, screenW, screenH};
    // Another program's window has no place known here: the dialog goes to the screen's middle.
    const Window* over = hOver ? WindowTable::Get().Find(hOver) : nullptr;
    if (over && !over->foreign && IsWindowVisible(hOver)) GetWindowRect(hOver, &area);
    int w = dlg.right - dlg.left, h = dlg.bottom - dlg.top;
    int x = area.left + ((area.right - area.left) - w) / 2;
    int y = area.top + ((area.bottom - area.top) - h) / 2;
    x = std::max(0, std::min(x, screenW - w));
    y = std::max(0, std::min(y, screenH - h));
    SetWindowPos(hDlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR RunModalLoop(HWND hDlg) {
    for (;;) {
        DialogState* s = FindDialogState(hDlg);
        if (!s || !IsWindow(hDlg)) return -1;
        if (s->ended) return s->result;
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The program is ending: the loop outside this one must see the quit as well.
            PostQuitMessage(int(msg.wParam));
            return -1;
        }
        if (!IsDialogMessage(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

}  // namespace win

LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    win::DialogState* s = win::StateFor(hDlg);
    if (s && s->proc) {
        INT_PTR handled = s->proc(hDlg, message, wParam, lParam);
        if (message == WM_INITDIALOG) return handled;
        if (handled) return handled;
        s = win::FindDialogState(hDlg);  // the procedure may have destroyed the dialog
    }
    return win::DefaultHandling(hDlg, s, message, wParam, lParam);
}

BOOL EndDialog(HWND hDlg, INT_PTR result) {
    win::DialogState* s = win::FindDialogState(hDlg);
    if (!s) return FALSE;
    s->ended = true;
    s->result = result;
    // Wakes the modal loop, which checks for the end between messages.
    PostMessage(hDlg, WM_NULL, 0, 0);
    return TRUE;
}
