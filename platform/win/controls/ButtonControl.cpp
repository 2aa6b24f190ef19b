// Push buttons, check boxes, radio buttons and group boxes.
#include "platform/win/controls/ButtonControl.h"

#include <algorithm>
#include <cctype>

#include "platform/win/WinCtrl.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/controls/ClassicLook.h"
#include "platform/win/controls/ControlState.h"

namespace win::controls {

namespace {

constexpr int kCheckBoxSize = 13;
constexpr int kRadioSize = 12;
constexpr int kMarkToText = 4;  // gap between the box or circle and the caption
constexpr int kGroupCaptionLeft = 8;

// The check mark, drawn 3 pixels inside the box.
constexpr const char* kCheckMark[] = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};

// The radio circle: 'o' the outer ring, 'i' the inner ring, 'w' the white inside.
constexpr const char* kRadioCircle[] = {
    "....oooo....", "..ooiiiioo..", ".oiiwwwwiio.", ".oiwwwwwwio.", "oiwwwwwwwwio", "oiwwwwwwwwio",
    "oiwwwwwwwwio", "oiwwwwwwwwio", ".oiwwwwwwio.", ".oiiwwwwiio.", "..ooiiiioo..", "....oooo....",
};
// The dot of a checked radio button.
constexpr const char* kRadioDot[] = {".##.", "####", "####", ".##."};

template <std::size_t Rows>
void Stamp(HDC hdc, int x, int y, const char* const (&rows)[Rows], char which, COLORREF colour) {
    for (std::size_t r = 0; r < Rows; ++r) {
        for (int c = 0; rows[r][c]; ++c) {
            if (rows[r][c] == which) SetPixel(hdc, x + c, y + int(r), colour);
        }
    }
}

bool IsAutoRadioButton(HWND hwnd) {
    char name[16];
    if (!GetClassName(hwnd, name, sizeof name)) return false;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "button" &&
           (DWORD(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

bool StartsGroup(HWND hwnd) { return (DWORD(GetWindowLong(hwnd, GWL_STYLE)) & WS_GROUP) != 0; }

bool Inside(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, pt) != FALSE;
}

// The extent of a single-line caption in the selected font.
SIZE CaptionExtent(HDC hdc, const std::string& text, unsigned format) {
    RECT r{0, 0, 0x4000, 0x4000};
    DrawText(hdc, text.c_str(), -1, &r, format | DT_SINGLELINE | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

DWORD ButtonControl::Kind() const { return DWORD(GetWindowLong(m_hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool ButtonControl::IsCheckable() const {
    DWORD kind = Kind();
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
           kind == BS_AUTORADIOBUTTON;
}

bool ButtonControl::TakesInput() const { return Kind() != BS_GROUPBOX && IsWindowEnabled(m_hwnd); }

std::string ButtonControl::Text() const {
    int length = GetWindowTextLength(m_hwnd);
    std::string text(std::size_t(std::max(length, 0)) + 1, '\0');
    int copied = GetWindowText(m_hwnd, text.data(), int(text.size()));
    text.resize(std::size_t(std::max(copied, 0)));
    return text;
}

LRESULT ButtonControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            switch (Kind()) {
                case BS_PUSHBUTTON:
                    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                case BS_DEFPUSHBUTTON:
                    return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
                case BS_RADIOBUTTON:
                case BS_AUTORADIOBUTTON:
                    return DLGC_BUTTON | DLGC_RADIOBUTTON;
                case BS_GROUPBOX:
                    return DLGC_STATIC;
                default:
                    return DLGC_BUTTON;
            }
        case WM_SETFOCUS:
            m_focused = true;
            InvalidateRect(m_hwnd, nullptr, TRUE);
            return 0;
        case WM_KILLFOCUS:
            m_focused = false;
            CancelPress();
            InvalidateRect(m_hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!TakesInput()) return 0;
            if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
            SetCapture(m_hwnd);
            m_mouseDown = true;
            SetPushed(true);
            return 0;
        case WM_MOUSEMOVE:
            if (m_mouseDown) SetPushed(Inside(m_hwnd, lParam));
            return 0;
        case WM_LBUTTONUP: {
            if (!m_mouseDown) return 0;
            m_mouseDown = false;
            bool inside = Inside(m_hwnd, lParam);
            if (GetCapture() == m_hwnd) ReleaseCapture();
            SetPushed(false);
            if (inside) Click();
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (m_mouseDown) {
                m_mouseDown = false;
                SetPushed(false);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && TakesInput() && !m_mouseDown && !m_spaceDown) {
                m_spaceDown = true;
                SetPushed(true);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && m_spaceDown) {
                m_spaceDown = false;
                SetPushed(false);
                if (TakesInput()) Click();
            }
            return 0;
        case WM_CHAR:
            return 0;
        case BM_GETCHECK:
            return IsCheckable() ? m_check : 0;
        case BM_SETCHECK: {
            if (!IsCheckable()) return 0;
            int check = wParam == BST_UNCHECKED ? 0 : 1;
            if (check != m_check) {
                m_check = check;
                InvalidateRect(m_hwnd, nullptr, TRUE);
            }
            return 0;
        }
        case BM_GETSTATE:
            return LRESULT(WPARAM(m_check) | (m_pushed ? BST_PUSHED : 0) |
                           (m_focused ? BST_FOCUS : 0));
        case BM_SETSTATE:
            SetPushed(wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            DWORD style = DWORD(GetWindowLong(m_hwnd, GWL_STYLE));
            style = (style & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK);
            SetWindowLong(m_hwnd, GWL_STYLE, LONG(style));
            if (lParam) InvalidateRect(m_hwnd, nullptr, TRUE);
            return 0;
        }
        case BM_CLICK:
            if (TakesInput()) Click();
            return 0;
        default:
            return DefWindowProc(m_hwnd, message, wParam, lParam);
    }
}

void ButtonControl::SetPushed(bool pushed) {
    if (pushed == m_pushed) return;
    m_pushed = pushed;
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void ButtonControl::CancelPress() {
    m_spaceDown = false;
    if (m_mouseDown) {
        m_mouseDown = false;
        if (GetCapture() == m_hwnd) ReleaseCapture();
    }
    SetPushed(false);
}

void ButtonControl::Click() {
    switch (Kind()) {
        case BS_AUTOCHECKBOX:
            m_check = m_check ? 0 : 1;
            InvalidateRect(m_hwnd, nullptr, TRUE);
            break;
        case BS_AUTORADIOBUTTON:
            if (!m_check) {
                m_check = 1;
                InvalidateRect(m_hwnd, nullptr, TRUE);
            }
            UncheckGroupSiblings();
            break;
        default:
            break;
    }
    NotifyParent(m_hwnd, BN_CLICKED);
}

void ButtonControl::UncheckGroupSiblings() {
    // The group starts at the nearest control at or before this one that has WS_GROUP and runs up
    // to the next control that has it.
    HWND start = m_hwnd;
    while (!StartsGroup(start)) {
        HWND previous = GetWindow(start, GW_HWNDPREV);
        if (!previous) break;
        start = previous;
    }
    for (HWND h = start; h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h != start && StartsGroup(h)) break;
        if (h != m_hwnd && IsAutoRadioButton(h)) SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void ButtonControl::Paint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hwnd, &ps);
    if (!hdc) return;
    RECT client;
    GetClientRect(m_hwnd, &client);
    {
        classic::FontScope font(hdc, m_font);
        std::string text = Text();
        bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
        switch (Kind()) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
                PaintCheckBox(hdc, client, text, enabled);
                break;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                PaintRadioButton(hdc, client, text, enabled);
                break;
            case BS_GROUPBOX:
                PaintGroupBox(hdc, client, text, enabled);
                break;
            default:
                PaintPushButton(hdc, client, text, enabled);
                break;
        }
    }
    EndPaint(m_hwnd, &ps);
}

void ButtonControl::PaintPushButton(HDC hdc, const RECT& client, const std::string& text,
                                    bool enabled) {
    classic::Fill(hdc, client, COLOR_BTNFACE);
    RECT edge = client;
    bool isDefault = Kind() == BS_DEFPUSHBUTTON;
    if (isDefault) {
        classic::Outline(hdc, edge, COLOR_3DDKSHADOW);
        InflateRect(&edge, -1, -1);
    }
    if (m_pushed) {
        classic::Outline(hdc, edge, COLOR_BTNSHADOW);
    } else {
        classic::RaisedEdge(hdc, edge);
    }
    RECT textRect{client.left + 3, client.top + 2, client.right - 3, client.bottom - 2};
    if (m_pushed) OffsetRect(&textRect, 1, 1);
    classic::Caption(hdc, text.c_str(), textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled,
                     COLOR_BTNTEXT);
    if (m_focused && enabled) {
        RECT focus = client;
        InflateRect(&focus, isDefault ? -4 : -3, isDefault ? -4 : -3);
        classic::FocusRect(hdc, focus);
    }
}

void ButtonControl::PaintBesideMark(HDC hdc, const RECT& client, const std::string& text,
                                    bool enabled) {
    const unsigned format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    RECT textRect{client.left + kCheckBoxSize + kMarkToText, client.top, client.right,
                  client.bottom};
    classic::Caption(hdc, text.c_str(), textRect, format, enabled, COLOR_BTNTEXT);
    if (m_focused && enabled && !text.empty()) {
        SIZE extent = CaptionExtent(hdc, text, DT_LEFT);
        int top = textRect.top + (textRect.bottom - textRect.top - extent.cy) / 2;
        RECT focus{textRect.left - 1, top - 1, textRect.left + extent.cx + 1, top + extent.cy + 1};
        RECT visible;
        IntersectRect(&visible, &focus, &client);
        classic::FocusRect(hdc, visible);
    }
}

void ButtonControl::PaintCheckBox(HDC hdc, const RECT& client, const std::string& text,
                                  bool enabled) {
    classic::Fill(hdc, client, COLOR_BTNFACE);
    int top = client.top + (client.bottom - client.top - kCheckBoxSize) / 2;
    RECT box{client.left, top, client.left + kCheckBoxSize, top + kCheckBoxSize};
    classic::SunkenEdge(hdc, box);
    // A held box shows the face colour inside, as a disabled one does.
    classic::Fill(hdc, RECT{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2},
                  enabled && !m_pushed ? COLOR_WINDOW : COLOR_BTNFACE);
    if (m_check) {
        Stamp(hdc, box.left + 3, box.top + 3, kCheckMark, '#',
              GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    }
    PaintBesideMark(hdc, client, text, enabled);
}

void ButtonControl::PaintRadioButton(HDC hdc, const RECT& client, const std::string& text,
                                     bool enabled) {
    classic::Fill(hdc, client, COLOR_BTNFACE);
    int x = client.left;
    int y = client.top + (client.bottom - client.top - kRadioSize) / 2;
    // Rings are shaded like the sunken edge: dark above the anti-diagonal, light below it.
    for (int r = 0; r < kRadioSize; ++r) {
        for (int c = 0; c < kRadioSize; ++c) {
            char cell = kRadioCircle[r][c];
            bool upperLeft = r + c < kRadioSize - 1;
            int colour;
            switch (cell) {
                case 'o':
                    colour = upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
                    break;
                case 'i':
                    colour = upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
                    break;
                case 'w':
                    colour = enabled && !m_pushed ? COLOR_WINDOW : COLOR_BTNFACE;
                    break;
                default:
                    continue;
            }
            SetPixel(hdc, x + c, y + r, GetSysColor(colour));
        }
    }
    if (m_check) {
        Stamp(hdc, x + 4, y + 4, kRadioDot, '#',
              GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    }
    PaintBesideMark(hdc, client, text, enabled);
}

void ButtonControl::PaintGroupBox(HDC hdc, const RECT& client, const std::string& text,
                                  bool enabled) {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    int lineY = client.top + tm.tmHeight / 2;
    classic::EtchedFrame(hdc, RECT{client.left, lineY, client.right, client.bottom});
    if (text.empty()) return;
    SIZE extent = CaptionExtent(hdc, text, DT_LEFT);
    int left = client.left + kGroupCaptionLeft;
    int right = std::min<int>(left + extent.cx, client.right - kGroupCaptionLeft);
    // The caption breaks the top line, with a small gap on either side.
    classic::Fill(hdc, RECT{left - 2, client.top, right + 2, client.top + tm.tmHeight},
                  COLOR_BTNFACE);
    classic::Caption(hdc, text.c_str(), RECT{left, client.top, right, client.top + tm.tmHeight},
                     DT_LEFT | DT_TOP | DT_SINGLELINE, enabled, COLOR_BTNTEXT);
}

}  // namespace win::controls
