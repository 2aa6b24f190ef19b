// The platform's message box: a small modal dialog built in code with the message, the icon the
// caller names (an exclamation mark is the only one this platform draws) and an OK button. It is
// its own top-level window, owned by (and centred over) `owner`, which is disabled while it is up.
#include <algorithm>
#include <string>

#include "platform/win/WinCtrl.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/dialog/Dialog.h"

namespace {

constexpr int kIconSize = 32;
constexpr int kMaxTextWidth = 420;  // pixels; longer lines wrap
constexpr int kTextId = 0xFFFF;

struct BoxInfo {
    bool exclamation = false;
    RECT icon{};  // client coordinates
};

// The exclamation mark: a yellow warning triangle with a black edge and mark.
void DrawExclamation(HDC dc, int left, int top) {
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    const int apexX = left + kIconSize / 2;
    for (int row = 1; row < kIconSize - 2; ++row) {
        int half = (row * (kIconSize / 2 - 1)) / (kIconSize - 3);
        RECT span{apexX - half, top + row, apexX + half + 1, top + row + 1};
        FillRect(dc, &span, yellow);
        RECT l{span.left - 1, span.top, span.left + 1, span.bottom};
        RECT r{span.right - 1, span.top, span.right + 1, span.bottom};
        FillRect(dc, &l, black);
        FillRect(dc, &r, black);
    }
    RECT base{left, top + kIconSize - 3, left + kIconSize, top + kIconSize - 1};
    FillRect(dc, &base, black);
    RECT bar{apexX - 2, top + 10, apexX + 2, top + 22};
    RECT dot{apexX - 2, top + 24, apexX + 2, top + 27};
    FillRect(dc, &bar, black);
    FillRect(dc, &dot, black);
    DeleteObject(yellow);
    DeleteObject(black);
}

INT_PTR BoxProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtr(hDlg, GWLP_USERDATA, lParam);
            return TRUE;
        case WM_COMMAND:
            // With only an OK button, Escape and the close box answer OK too.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(hDlg, IDOK);
            return TRUE;
        case WM_PAINT: {
            auto* info = reinterpret_cast<BoxInfo*>(GetWindowLongPtr(hDlg, GWLP_USERDATA));
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hDlg, &ps);
            if (info && info->exclamation) DrawExclamation(dc, info->icon.left, info->icon.top);
            EndPaint(hDlg, &ps);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// Pixels to dialog units, rounded up so that nothing measured gets cut.
int ToUnits(int pixels, int base, int unitsPerBase) {
    return (pixels * unitsPerBase + base - 1) / base;
}

win::DialogItemTemplate Item(const char* className, const std::string& text, DWORD style, int id,
                             const RECT& units) {
    win::DialogItemTemplate item;
    item.className.assign(className);
    item.text.assign(text);
    item.style = style;
    item.id = id;
    item.x = units.left;
    item.y = units.top;
    item.cx = units.right - units.left;
    item.cy = units.bottom - units.top;
    return item;
}

HWND TopLevelOf(HWND hwnd) {
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
    return hwnd;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const char* face = "MS Sans Serif";
    const int points = 8;
    int bx = 0, by = 0;
    if (!win::DialogBaseUnits(face, points, &bx, &by) || bx <= 0 || by <= 0) return 0;

    // Measure the message with the dialog font.
    HDC measure = CreateCompatibleDC(nullptr);
    HFONT font = CreateFont(-MulDiv(points, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            VARIABLE_PITCH | FF_SWISS, face);
    HGDIOBJ oldFont = SelectObject(measure, font);
    RECT textRect{0, 0, kMaxTextWidth, 0};
    std::string message = text ? text : "";
    DrawText(measure, message.c_str(), -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(measure, oldFont);
    DeleteObject(font);
    DeleteDC(measure);

    BoxInfo info;
    info.exclamation = (type & MB_ICONMASK) == MB_ICONEXCLAMATION;
    const int margin = 11;  // pixels
    int textW = std::max<int>(1, textRect.right), textH = std::max<int>(by, textRect.bottom);
    int iconW = info.exclamation ? kIconSize + margin : 0;
    int contentH = std::max(textH, info.exclamation ? kIconSize : 0);
    info.icon = RECT{margin, margin, margin + kIconSize, margin + kIconSize};

    win::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | win::DS_MODALFRAME | win::DS_SETFONT;
    t.title = caption ? caption : "Error";
    t.pointSize = points;
    t.face = face;
    const int buttonW = 50, buttonH = 14;  // dialog units
    int textX = ToUnits(margin + iconW, bx, 4);
    int textY = ToUnits(margin + std::max(0, (contentH - textH) / 2), by, 8);
    int textCx = ToUnits(textW, bx, 4) + 1, textCy = ToUnits(textH, by, 8);
    int marginX = ToUnits(margin, bx, 4), marginY = ToUnits(margin, by, 8);
    t.cx = std::max(textX + textCx + marginX, buttonW + 2 * marginX);
    int buttonY = ToUnits(margin + contentH, by, 8) + marginY;
    t.cy = buttonY + buttonH + marginY - 2;
    t.items.push_back(Item("Static", message, WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP,
                           kTextId, RECT{textX, textY, textX + textCx, textY + textCy}));
    int okX = (t.cx - buttonW) / 2;
    t.items.push_back(Item("Button", "OK", WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
                           IDOK, RECT{okX, buttonY, okX + buttonW, buttonY + buttonH}));

    owner = TopLevelOf(owner);
    bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    HWND box = win::CreateDialogFromTemplate(t, owner, &BoxProc, reinterpret_cast<LPARAM>(&info));
    INT_PTR result = -1;
    if (box) {
        win::CenterDialog(box, owner);
        ShowWindow(box, SW_SHOW);
        result = win::RunModalLoop(box);
    }
    // The owner is enabled again before the box goes, so that it can take the activation back.
    if (disableOwner) EnableWindow(owner, TRUE);
    if (box && IsWindow(box)) {
        ShowWindow(box, SW_HIDE);
        if (owner) SetActiveWindow(owner);
        DestroyWindow(box);
    }
    return result < 0 ? 0 : int(result);
}
