// Single-line edit fields.
#include "platform/win/controls/EditControl.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/win/WinCtrl.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/controls/ClassicLook.h"
#include "platform/win/controls/ControlState.h"
#include "platform/win/text/TextUtf8.h"

namespace win::controls {

namespace {

constexpr int kBorder = 2;  // the sunken edge drawn for WS_BORDER
constexpr int kMargin = 1;  // between the field's edge and the text

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters that typing may insert: no control characters, surrogates or non-characters
// beyond Unicode's range.
bool IsTypeable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c <= 0x10FFFF;
}

// A device context for measuring text in the control's font outside painting.
class MeasuringDC {
public:
    MeasuringDC(HWND hwnd, HFONT font) : m_hwnd(hwnd), m_hdc(GetDC(hwnd)), m_font(m_hdc, font) {}
    ~MeasuringDC() { ReleaseDC(m_hwnd, m_hdc); }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC get() const { return m_hdc; }

private:
    HWND m_hwnd;
    HDC m_hdc;
    classic::FontScope m_font;
};

}  // namespace

LRESULT EditControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            m_text = cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "";
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETFOCUS:
            m_focused = true;
            InvalidateRect(m_hwnd, nullptr, TRUE);
            return 0;
        case WM_KILLFOCUS:
            m_focused = false;
            if (m_selecting && GetCapture() == m_hwnd) ReleaseCapture();
            m_selecting = false;
            InvalidateRect(m_hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!IsWindowEnabled(m_hwnd)) return 0;
            if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
            SetCapture(m_hwnd);
            m_selecting = true;
            MoveCaret(HitTest(GET_X_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
            return 0;
        case WM_MOUSEMOVE:
            if (m_selecting) MoveCaret(HitTest(GET_X_LPARAM(lParam)), true);
            return 0;
        case WM_LBUTTONUP:
            if (m_selecting) {
                m_selecting = false;
                if (GetCapture() == m_hwnd) ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            m_selecting = false;
            return 0;
        case WM_KEYDOWN:
            if (IsWindowEnabled(m_hwnd)) KeyDown(UINT(wParam));
            return 0;
        case WM_CHAR:
            if (IsWindowEnabled(m_hwnd)) Character(char32_t(wParam));
            return 0;
        case EM_GETSEL: {
            std::size_t start = SelectionStart(), end = SelectionEnd();
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = DWORD(start);
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = DWORD(end);
            return LRESULT(MAKELPARAM(int(std::min<std::size_t>(start, 0xFFFF)),
                                      int(std::min<std::size_t>(end, 0xFFFF))));
        }
        case EM_SETSEL: {
            auto start = static_cast<std::intptr_t>(wParam);
            auto end = static_cast<std::intptr_t>(lParam);
            if (start == -1) {
                m_anchor = m_caret;  // only removes the selection
            } else {
                auto position = [this](std::intptr_t v) {
                    return v < 0 ? m_text.size() : Snap(std::size_t(v));
                };
                m_anchor = position(start);
                m_caret = position(end);
            }
            ScrollToCaret();
            InvalidateRect(m_hwnd, nullptr, TRUE);
            return 0;
        }
        default:
            return DefWindowProc(m_hwnd, message, wParam, lParam);
    }
}

void EditControl::FontChanged() { ScrollToCaret(); }

void EditControl::TextChanged(LPARAM text) {
    m_text = text ? reinterpret_cast<const char*>(text) : "";
    m_anchor = m_caret = 0;
    m_scroll = 0;
}

void EditControl::Disabled() {
    if (m_selecting && GetCapture() == m_hwnd) ReleaseCapture();
    m_selecting = false;
}

void EditControl::KeyDown(UINT key) {
    bool shift = GetKeyState(int(VK_SHIFT)) < 0;
    bool selection = m_anchor != m_caret;
    switch (key) {
        case VK_LEFT:
        case VK_UP:
            if (shift || !selection) {
                MoveCaret(Previous(m_caret), shift);
            } else {
                MoveCaret(SelectionStart(), false);
            }
            break;
        case VK_RIGHT:
        case VK_DOWN:
            if (shift || !selection) {
                MoveCaret(Next(m_caret), shift);
            } else {
                MoveCaret(SelectionEnd(), false);
            }
            break;
        case VK_HOME:
            MoveCaret(0, shift);
            break;
        case VK_END:
            MoveCaret(m_text.size(), shift);
            break;
        case VK_DELETE:
            if (!selection) {
                if (m_caret == m_text.size()) return;
                m_anchor = Next(m_caret);
            }
            ReplaceSelection("");
            break;
        case VK_BACK:
            if (!selection) {
                if (m_caret == 0) return;
                m_anchor = Previous(m_caret);
            }
            ReplaceSelection("");
            break;
        default:
            break;
    }
}

void EditControl::Character(char32_t c) {
    // Backspace arrives as a key; its character, like other control characters, inserts nothing.
    if (!IsTypeable(c)) return;
    std::string typed;
    text::AppendUtf8(typed, c);
    ReplaceSelection(typed);
}

std::size_t EditControl::Previous(std::size_t pos) const {
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && IsContinuation(m_text[pos])) --pos;
    return pos;
}

std::size_t EditControl::Next(std::size_t pos) const {
    if (pos >= m_text.size()) return m_text.size();
    ++pos;
    while (pos < m_text.size() && IsContinuation(m_text[pos])) ++pos;
    return pos;
}

std::size_t EditControl::Snap(std::size_t pos) const {
    pos = std::min(pos, m_text.size());
    while (pos > 0 && pos < m_text.size() && IsContinuation(m_text[pos])) --pos;
    return pos;
}

void EditControl::MoveCaret(std::size_t pos, bool extend) {
    m_caret = Snap(pos);
    if (!extend) m_anchor = m_caret;
    ScrollToCaret();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

bool EditControl::ReplaceSelection(const std::string& insert) {
    std::size_t start = SelectionStart(), end = SelectionEnd();
    std::string text = m_text;
    text.replace(start, end - start, insert);
    if (!AutoScrolls() && !insert.empty()) {
        // A field that does not scroll takes only what it can show.
        MeasuringDC dc(m_hwnd, m_font);
        SIZE extent{};
        GetTextExtentPoint32(dc.get(), text.c_str(), int(text.size()), &extent);
        RECT area = TextArea();
        if (extent.cx > area.right - area.left - 1) return false;
    }
    m_text = std::move(text);
    m_anchor = m_caret = start + insert.size();
    DefWindowProc(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text.c_str()));
    ScrollToCaret();
    InvalidateRect(m_hwnd, nullptr, TRUE);
    NotifyParent(m_hwnd, EN_CHANGE);
    return true;
}

bool EditControl::AutoScrolls() const {
    return (DWORD(GetWindowLong(m_hwnd, GWL_STYLE)) & ES_AUTOHSCROLL) != 0;
}

RECT EditControl::TextArea() const {
    RECT area;
    GetClientRect(m_hwnd, &area);
    int inset = (DWORD(GetWindowLong(m_hwnd, GWL_STYLE)) & WS_BORDER) ? kBorder : 0;
    InflateRect(&area, -(inset + kMargin), -inset);
    if (area.right < area.left) area.right = area.left;
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
}

int EditControl::TextTop(HDC hdc) const {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    RECT area = TextArea();
    return area.top + std::max(0, (area.bottom - area.top - int(tm.tmHeight)) / 2);
}

int EditControl::PrefixWidth(HDC hdc, std::size_t bytes) const {
    if (bytes == 0) return 0;
    SIZE extent{};
    GetTextExtentPoint32(hdc, m_text.c_str(), int(std::min(bytes, m_text.size())), &extent);
    return extent.cx;
}

std::size_t EditControl::HitTest(int x) const {
    MeasuringDC dc(m_hwnd, m_font);
    int target = x - TextArea().left + m_scroll;
    std::size_t best = 0;
    int bestDistance = INT_MAX;
    for (std::size_t pos = 0;; pos = Next(pos)) {
        int distance = std::abs(PrefixWidth(dc.get(), pos) - target);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = pos;
        }
        if (pos >= m_text.size()) break;
    }
    return best;
}

void EditControl::ScrollToCaret() {
    if (!AutoScrolls()) {
        m_scroll = 0;
        return;
    }
    MeasuringDC dc(m_hwnd, m_font);
    RECT area = TextArea();
    int visible = std::max(1, int(area.right - area.left) - 1);
    int caretX = PrefixWidth(dc.get(), m_caret);
    if (caretX < m_scroll) m_scroll = caretX;
    if (caretX - m_scroll > visible) m_scroll = caretX - visible;
    // Never leave blank space on the right while text is scrolled out on the left.
    int textWidth = PrefixWidth(dc.get(), m_text.size());
    if (m_scroll > 0 && textWidth - m_scroll < visible) m_scroll = std::max(0, textWidth - visible);
}

void EditControl::Paint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hwnd, &ps);
    if (!hdc) return;
    RECT client;
    GetClientRect(m_hwnd, &client);
    bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    RECT field = client;
    if (DWORD(GetWindowLong(m_hwnd, GWL_STYLE)) & WS_BORDER) {
        classic::SunkenEdge(hdc, client);
        InflateRect(&field, -kBorder, -kBorder);
    }
    classic::Fill(hdc, field, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    {
        classic::FontScope font(hdc, m_font);
        TEXTMETRIC tm{};
        GetTextMetrics(hdc, &tm);
        RECT area = TextArea();
        int top = TextTop(hdc);
        int originX = area.left - m_scroll;
        int oldMode = SetBkMode(hdc, TRANSPARENT);
        COLORREF oldColour =
            SetTextColor(hdc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        ExtTextOut(hdc, originX, top, ETO_CLIPPED, &area, m_text.c_str(), int(m_text.size()),
                   nullptr);

        // The selection shows only while the field has the focus.
        std::size_t start = SelectionStart(), end = SelectionEnd();
        if (m_focused && start < end) {
            int left = originX + PrefixWidth(hdc, start);
            RECT band{left, top, originX + PrefixWidth(hdc, end), top + tm.tmHeight};
            RECT shown;
            if (IntersectRect(&shown, &band, &area)) {
                classic::Fill(hdc, shown, COLOR_HIGHLIGHT);
                SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                ExtTextOut(hdc, left, top, ETO_CLIPPED, &shown, m_text.c_str() + start,
                           int(end - start), nullptr);
            }
        }
        if (m_focused && enabled) {
            int x = originX + PrefixWidth(hdc, m_caret);
            if (x >= area.left - 1 && x < area.right + 1) {
                classic::VLine(hdc, x, top, std::min<int>(top + tm.tmHeight, field.bottom),
                               COLOR_WINDOWTEXT);
            }
        }
        SetTextColor(hdc, oldColour);
        SetBkMode(hdc, oldMode);
    }
    EndPaint(m_hwnd, &ps);
}

}  // namespace win::controls
