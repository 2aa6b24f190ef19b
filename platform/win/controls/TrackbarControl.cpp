// The horizontal trackbar.
#include "platform/win/controls/TrackbarControl.h"

#include <algorithm>

#include "platform/win/WinCtrl.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/controls/ClassicLook.h"
#include "platform/win/controls/ControlState.h"

namespace win::controls {

namespace {

constexpr int kThumbWidth = 11;
constexpr int kPointHeight = kThumbWidth / 2;  // the pointed end below the thumb's body
constexpr int kSideMargin = 8;                 // channel ends to the control's edges
constexpr int kChannelHeight = 4;
constexpr int kTickLength = 3;
constexpr int kMaxThumbHeight = 21;
// Ticks denser than this many per pixel of travel are not drawn (only the end ticks are).
constexpr long long kMaxTicksPerPixel = 1;

void Notify(HWND hwnd, WORD code, LONG position) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    bool carriesPosition = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    SendMessage(parent, WM_HSCROLL, MAKEWPARAM(code, carriesPosition ? int(position) : 0),
                reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace

LONG TrackbarControl::Clamp(long long position) const {
    if (m_max <= m_min) return m_min;
    return LONG(std::clamp<long long>(position, m_min, m_max));
}

LRESULT TrackbarControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    auto redrawIf = [this](bool redraw) {
        if (redraw) InvalidateRect(m_hwnd, nullptr, TRUE);
    };
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case TBM_GETPOS:
            return m_position;
        case TBM_GETRANGEMIN:
            return m_min;
        case TBM_GETRANGEMAX:
            return m_max;
        case TBM_SETPOS:
            m_position = Clamp(LONG(lParam));
            redrawIf(wParam != 0);
            return 0;
        case TBM_SETRANGEMIN:
            m_min = LONG(lParam);
            m_position = Clamp(m_position);
            redrawIf(wParam != 0);
            return 0;
        case TBM_SETRANGEMAX:
            m_max = LONG(lParam);
            m_position = Clamp(m_position);
            redrawIf(wParam != 0);
            return 0;
        case TBM_SETTICFREQ:
            m_tickFrequency = LONG(wParam);
            redrawIf(true);
            return 0;
        case TBM_SETPAGESIZE: {
            LONG previous = m_pageSize;
            m_pageSize = LONG(lParam);
            return previous;
        }
        case TBM_SETLINESIZE: {
            LONG previous = m_lineSize;
            m_lineSize = LONG(lParam);
            return previous;
        }
        case WM_SETFOCUS:
            m_focused = true;
            redrawIf(true);
            return 0;
        case WM_KILLFOCUS:
            m_focused = false;
            redrawIf(true);
            return 0;
        case WM_KEYDOWN:
            if (IsWindowEnabled(m_hwnd)) KeyDown(UINT(wParam));
            return 0;
        case WM_KEYUP:
            switch (wParam) {
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN:
                case VK_PRIOR:
                case VK_NEXT:
                case VK_HOME:
                case VK_END:
                    if (IsWindowEnabled(m_hwnd)) Notify(m_hwnd, TB_ENDTRACK, m_position);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (IsWindowEnabled(m_hwnd)) ButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE:
            if (m_dragging) {
                LONG position = XToPosition(ComputeLayout(), GET_X_LPARAM(lParam) - m_grabOffset);
                if (position != m_position) MoveAndNotify(position, TB_THUMBTRACK);
            }
            return 0;
        case WM_LBUTTONUP:
            ButtonUp();
            return 0;
        case WM_CAPTURECHANGED:
            m_dragging = m_paging = false;
            return 0;
        default:
            return DefWindowProc(m_hwnd, message, wParam, lParam);
    }
}

void TrackbarControl::Disabled() {
    if (m_dragging || m_paging) {
        m_dragging = m_paging = false;
        if (GetCapture() == m_hwnd) ReleaseCapture();
    }
}

void TrackbarControl::KeyDown(UINT key) {
    long long position = m_position;
    switch (key) {
        case VK_LEFT:
        case VK_UP:
            MoveAndNotify(position - m_lineSize, TB_LINEUP);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            MoveAndNotify(position + m_lineSize, TB_LINEDOWN);
            break;
        case VK_PRIOR:
            MoveAndNotify(position - m_pageSize, TB_PAGEUP);
            break;
        case VK_NEXT:
            MoveAndNotify(position + m_pageSize, TB_PAGEDOWN);
            break;
        case VK_HOME:
            MoveAndNotify(m_min, TB_TOP);
            break;
        case VK_END:
            MoveAndNotify(m_max, TB_BOTTOM);
            break;
        default:
            break;
    }
}

void TrackbarControl::MoveAndNotify(long long position, WORD code) {
    LONG clamped = Clamp(position);
    if (clamped != m_position) {
        m_position = clamped;
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
    Notify(m_hwnd, code, clamped);
}

void TrackbarControl::ButtonDown(int x, int y) {
    if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
    Layout layout = ComputeLayout();
    RECT thumb = ThumbRect(layout);
    SetCapture(m_hwnd);
    if (PtInRect(&thumb, POINT{x, y})) {
        m_dragging = true;
        m_grabOffset = x - PositionToX(layout, m_position);
        return;
    }
    m_paging = true;
    if (x < thumb.left) {
        MoveAndNotify(static_cast<long long>(m_position) - m_pageSize, TB_PAGEUP);
    } else if (x >= thumb.right) {
        MoveAndNotify(static_cast<long long>(m_position) + m_pageSize, TB_PAGEDOWN);
    }
}

void TrackbarControl::ButtonUp() {
    if (!m_dragging && !m_paging) return;
    bool dragged = m_dragging;
    m_dragging = m_paging = false;
    HWND hwnd = m_hwnd;
    LONG position = m_position;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (dragged) Notify(hwnd, TB_THUMBPOSITION, position);
    if (IsWindow(hwnd)) Notify(hwnd, TB_ENDTRACK, position);
}

TrackbarControl::Layout TrackbarControl::ComputeLayout() const {
    RECT client;
    GetClientRect(m_hwnd, &client);
    int height = client.bottom - client.top;
    Layout layout{};
    layout.thumbTop = 2;
    bool ticks = (DWORD(GetWindowLong(m_hwnd, GWL_STYLE)) & TBS_AUTOTICKS) != 0;
    int belowThumb = ticks ? 1 + kTickLength + 2 : 2;
    layout.thumbHeight =
        std::clamp(height - layout.thumbTop - belowThumb, kPointHeight + 4, kMaxThumbHeight);
    int body = layout.thumbHeight - kPointHeight;
    int channelTop = layout.thumbTop + body / 2 - kChannelHeight / 2;
    layout.channel = RECT{client.left + kSideMargin, channelTop, client.right - kSideMargin,
                          channelTop + kChannelHeight};
    layout.travelLeft = layout.channel.left + kThumbWidth / 2;
    layout.travelRight =
        std::max(layout.travelLeft, int(layout.channel.right) - kThumbWidth / 2 - 1);
    layout.tickTop = layout.thumbTop + layout.thumbHeight + 1;
    return layout;
}

int TrackbarControl::PositionToX(const Layout& layout, LONG position) const {
    if (m_max <= m_min) return layout.travelLeft;
    long long span = static_cast<long long>(m_max) - m_min;
    long long offset = static_cast<long long>(position) - m_min;
    return layout.travelLeft + int(offset * (layout.travelRight - layout.travelLeft) / span);
}

LONG TrackbarControl::XToPosition(const Layout& layout, int x) const {
    int travel = layout.travelRight - layout.travelLeft;
    if (m_max <= m_min || travel <= 0) return m_min;
    long long span = static_cast<long long>(m_max) - m_min;
    long long offset = static_cast<long long>(x - layout.travelLeft) * span;
    // Round to the nearest position, so that the thumb lands where the pointer is.
    long long position =
        m_min + (offset >= 0 ? (offset + travel / 2) / travel : -((-offset + travel / 2) / travel));
    return Clamp(position);
}

RECT TrackbarControl::ThumbRect(const Layout& layout) const {
    int centre = PositionToX(layout, m_position);
    int left = centre - kThumbWidth / 2;
    return RECT{left, layout.thumbTop, left + kThumbWidth, layout.thumbTop + layout.thumbHeight};
}

void TrackbarControl::Paint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hwnd, &ps);
    if (!hdc) return;
    RECT client;
    GetClientRect(m_hwnd, &client);
    Layout layout = ComputeLayout();
    bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    classic::Fill(hdc, client, COLOR_BTNFACE);
    classic::SunkenEdge(hdc, layout.channel);
    if (DWORD(GetWindowLong(m_hwnd, GWL_STYLE)) & TBS_AUTOTICKS) PaintTicks(hdc, layout);
    PaintThumb(hdc, ThumbRect(layout), enabled);
    if (m_focused) classic::FocusRect(hdc, client);
    EndPaint(m_hwnd, &ps);
}

void TrackbarControl::PaintTicks(HDC hdc, const Layout& layout) {
    auto tick = [&](LONG position) {
        classic::VLine(hdc, PositionToX(layout, position), layout.tickTop,
                       layout.tickTop + kTickLength, COLOR_WINDOWTEXT);
    };
    tick(m_min);
    tick(m_max);
    if (m_tickFrequency <= 0 || m_max <= m_min) return;
    long long span = static_cast<long long>(m_max) - m_min;
    long long count = span / m_tickFrequency;
    if (count > kMaxTicksPerPixel * (layout.travelRight - layout.travelLeft + 1)) return;
    for (long long k = 1; k <= count; ++k) {
        long long position = m_min + k * m_tickFrequency;
        if (position < m_max) tick(LONG(position));
    }
}

void TrackbarControl::PaintThumb(HDC hdc, const RECT& thumb, bool enabled) {
    const int l = thumb.left, t = thumb.top, r = thumb.right;
    const int bodyBottom = thumb.bottom - kPointHeight;
    auto pixel = [&](int x, int y, int colour) { SetPixel(hdc, x, y, GetSysColor(colour)); };
    // The inside: the face colour, or a dither of highlight and face when disabled.
    auto fillRow = [&](int y, int x0, int x1) {
        if (enabled) {
            classic::HLine(hdc, x0, x1, y, COLOR_BTNFACE);
            return;
        }
        for (int x = x0; x < x1; ++x)
            pixel(x, y, ((x + y) & 1) ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE);
    };
    for (int y = t; y < bodyBottom; ++y) fillRow(y, l, r);
    for (int i = 0; i < kPointHeight; ++i) fillRow(bodyBottom + i, l + i + 1, r - i - 1);

    // Lit edges on the top and left, dark ones on the right and along the point.
    classic::HLine(hdc, l, r - 1, t, COLOR_BTNHIGHLIGHT);
    classic::VLine(hdc, l, t, bodyBottom, COLOR_BTNHIGHLIGHT);
    classic::VLine(hdc, r - 1, t, bodyBottom, COLOR_3DDKSHADOW);
    classic::VLine(hdc, r - 2, t + 1, bodyBottom, COLOR_BTNSHADOW);
    for (int i = 0; i < kPointHeight; ++i) {
        int y = bodyBottom + i;
        pixel(l + i + 1, y, COLOR_BTNHIGHLIGHT);
        if (r - 3 - i > l + i + 1) pixel(r - 3 - i, y, COLOR_BTNSHADOW);
        pixel(r - 2 - i, y, COLOR_3DDKSHADOW);
    }
}

}  // namespace win::controls
