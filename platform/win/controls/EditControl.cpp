// Single-line edit fields.
#include "platform/win/controls/EditControl.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/win/TextUtf8.h"
#include "platform/win/WinCtrl.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/controls/ClassicLook.h"
#include "platform/win/controls/ControlState.h"

namespace win::controls {

namespace {

constexpr int kBorder = 2;                         // the sunken edge drawn for WS_BORDER
constexpr int kMargin = 1;                         // between the field's edge and the text
constexpr std::size_t kLargestLimit = 0x7FFFFFFE;  // what EM_LIMITTEXT 0 sets

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters that typing may insert: no control characters, surrogates or non-characters
// beyond Unicode's range.
bool IsTypeable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c <= 0x10FFFF;
}

// Calls `character(length)` for each character of `text` and `point(c)` for each of its code
// points. A character is a byte that is no continuation byte with the continuation bytes after
// it, as the caret steps; decoding each on its own gives the code points of the whole text.
template <class Character, class Point>
void ForEachCharacter(std::string_view text, Character character, Point point) {
    for (std::size_t p = 0; p < text.size();) {
        std::size_t q = p + 1;
        while (q < text.size() && IsContinuation(text[q])) ++q;
        character(q - p);
        if (q == p + 1 && static_cast<unsigned char>(text[p]) < 0x80) {
            point(char32_t(text[p]));
        } else {
            for (char32_t c : DecodeUtf8(text.substr(p, q - p))) point(c);
        }
        p = q;
    }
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
            m_layoutValid = false;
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
        case EM_LIMITTEXT:
            m_limit = wParam == 0 || wParam > kLargestLimit ? kLargestLimit : std::size_t(wParam);
            return 0;
        case EM_GETLIMITTEXT:
            return LRESULT(m_limit);
        default:
            return DefWindowProc(m_hwnd, message, wParam, lParam);
    }
}

void EditControl::FontChanged() {
    m_advances.clear();
    m_layoutValid = false;
    ScrollToCaret();
}

void EditControl::TextChanged(LPARAM text) {
    m_text = text ? reinterpret_cast<const char*>(text) : "";
    m_layoutValid = false;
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
    AppendUtf8(typed, c);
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
    const std::size_t start = SelectionStart(), end = SelectionEnd();
    if (!insert.empty() && m_text.size() - (end - start) + insert.size() > m_limit) {
        NotifyParent(m_hwnd, EN_MAXTEXT);
        return false;
    }
    EnsureLayout();
    std::vector<std::int64_t> pens;
    std::int64_t added = 0;
    if (!insert.empty()) {
        MeasuringDC dc(m_hwnd, m_font);
        added = Measure(dc.get(), insert, &pens);
    }
    const std::int64_t removed = m_pen[end] - m_pen[start];
    if (!AutoScrolls() && !insert.empty()) {
        // A field that does not scroll takes only what it can show.
        const std::int64_t width = m_pen.back() - removed + added;
        const RECT area = TextArea();
        if ((width + 32) >> 6 > area.right - area.left - 1) {
            NotifyParent(m_hwnd, EN_MAXTEXT);
            return false;
        }
    }

    // Only the pen positions of the replaced bytes change; those after them move as one.
    const std::int64_t base = m_pen[start];
    for (std::int64_t& pen : pens) pen += base;
    m_text.replace(start, end - start, insert);
    const auto at = m_pen.begin() + std::ptrdiff_t(start);
    m_pen.insert(m_pen.erase(at, at + std::ptrdiff_t(end - start)), pens.begin(), pens.end());
    const std::int64_t shift = added - removed;
    for (std::size_t i = start + insert.size(); shift != 0 && i < m_pen.size(); ++i) {
        m_pen[i] += shift;
    }

    m_anchor = m_caret = start + insert.size();
    DefWindowProc(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text.c_str()));
    ScrollToCaret();
    InvalidateRect(m_hwnd, nullptr, TRUE);
    NotifyParent(m_hwnd, EN_CHANGE);
    return true;
}

std::int64_t EditControl::Advance(HDC hdc, char32_t c) {
    if (const auto known = m_advances.find(c); known != m_advances.end()) return known->second;
    // The text functions add up advances in 64ths of a pixel and round the sum: so the width of
    // 64 copies, in pixels, is one copy's advance in 64ths of a pixel.
    std::string copies;
    for (int i = 0; i < 64; ++i) AppendUtf8(copies, c);
    SIZE extent{};
    GetTextExtentPoint32(hdc, copies.c_str(), int(copies.size()), &extent);
    const std::int64_t advance = std::max<LONG>(extent.cx, 0);
    m_advances.emplace(c, advance);
    return advance;
}

std::int64_t EditControl::Measure(HDC hdc, std::string_view bytes,
                                  std::vector<std::int64_t>* pens) {
    std::int64_t width = 0;
    ForEachCharacter(
        bytes, [&](std::size_t length) { pens->insert(pens->end(), length, width); },
        [&](char32_t c) { width += Advance(hdc, c); });
    return width;
}

void EditControl::EnsureLayout(HDC hdc) {
    if (m_layoutValid) return;
    m_pen.clear();
    m_pen.reserve(m_text.size() + 1);
    std::int64_t width = 0;
    if (hdc) {
        width = Measure(hdc, m_text, &m_pen);
    } else {
        MeasuringDC dc(m_hwnd, m_font);
        width = Measure(dc.get(), m_text, &m_pen);
    }
    m_pen.push_back(width);
    m_layoutValid = true;
}

int EditControl::X(std::size_t pos) const {
    return int(std::min<std::int64_t>((m_pen[pos] + 32) >> 6, INT_MAX));
}

// The first byte whose pen position rounds to `x` or more; one past the end when there is none.
std::size_t EditControl::FirstAtLeast(int x) const {
    const std::int64_t pen = std::int64_t(x) * 64 - 32;
    return std::size_t(std::lower_bound(m_pen.begin(), m_pen.end(), pen) - m_pen.begin());
}

// Draws the characters of [from, to) that can show in `clip`, where the whole text would put them.
void EditControl::DrawRange(HDC hdc, int originX, int top, const RECT& clip, std::size_t from,
                            std::size_t to) {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // A glyph may reach beyond its advance: characters starting within the margin of the clip are
    // drawn too, as the text functions do.
    const int margin = int(tm.tmMaxCharWidth + tm.tmHeight);
    const std::size_t n = m_text.size();
    std::size_t first = Snap(std::min(FirstAtLeast(clip.left - originX - margin), n));
    std::size_t last = Snap(std::min(FirstAtLeast(clip.right - originX + margin), n));
    first = std::max(first, from);
    last = std::min(last, to);
    if (first >= last) return;

    // Each glyph's own advance, so that the drawn part lands exactly where the whole would.
    std::vector<int> dx;
    std::int64_t pen = m_pen[first];
    int x = X(first);
    ForEachCharacter(
        std::string_view(m_text).substr(first, last - first), [](std::size_t) {},
        [&](char32_t c) {
            pen += Advance(hdc, c);
            const int next = int(std::min<std::int64_t>((pen + 32) >> 6, INT_MAX));
            dx.push_back(next - x);
            x = next;
        });
    ExtTextOut(hdc, originX + X(first), top, ETO_CLIPPED, &clip, m_text.c_str() + first,
               int(last - first), dx.data());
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

// The character boundary nearest to `x`; of boundaries as near, the first.
std::size_t EditControl::HitTest(int x) {
    EnsureLayout();
    const int target = x - TextArea().left + m_scroll;
    const std::size_t n = m_text.size();
    const std::size_t right = FirstAtLeast(target);
    if (right > n) return Snap(FirstAtLeast(X(n)));
    if (right == 0) return 0;
    const std::size_t left = Snap(FirstAtLeast(X(Previous(right))));
    return std::abs(X(left) - target) <= std::abs(X(right) - target) ? left : Snap(right);
}

void EditControl::ScrollToCaret() {
    if (!AutoScrolls()) {
        m_scroll = 0;
        return;
    }
    EnsureLayout();
    RECT area = TextArea();
    int visible = std::max(1, int(area.right - area.left) - 1);
    int caretX = X(m_caret);
    if (caretX < m_scroll) m_scroll = caretX;
    if (caretX - m_scroll > visible) m_scroll = caretX - visible;
    // Never leave blank space on the right while text is scrolled out on the left.
    int textWidth = X(m_text.size());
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
        EnsureLayout(hdc);
        TEXTMETRIC tm{};
        GetTextMetrics(hdc, &tm);
        RECT area = TextArea();
        int top = TextTop(hdc);
        int originX = area.left - m_scroll;
        int oldMode = SetBkMode(hdc, TRANSPARENT);
        COLORREF oldColour =
            SetTextColor(hdc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        DrawRange(hdc, originX, top, area, 0, m_text.size());

        // The selection shows only while the field has the focus.
        std::size_t start = SelectionStart(), end = SelectionEnd();
        if (m_focused && start < end) {
            int left = originX + X(start);
            RECT band{left, top, originX + X(end), top + tm.tmHeight};
            RECT shown;
            if (IntersectRect(&shown, &band, &area)) {
                classic::Fill(hdc, shown, COLOR_HIGHLIGHT);
                SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                DrawRange(hdc, originX, top, shown, start, end);
            }
        }
        if (m_focused && enabled) {
            int x = originX + X(m_caret);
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
