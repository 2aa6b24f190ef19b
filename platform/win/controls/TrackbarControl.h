// The "msctls_trackbar32" window class, horizontal: a sunken channel, a raised pointer-shaped
// thumb, automatic ticks, a position kept inside its range, and keyboard and mouse input that
// report every move to the parent with WM_HSCROLL.
#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/controls/StandardControl.h"

namespace win::controls {

class TrackbarControl : public StandardControl<TrackbarControl> {
    friend class StandardControl<TrackbarControl>;
    static constexpr bool kHasText = false;

    struct Layout {
        RECT channel;
        int travelLeft, travelRight;  // where the thumb's centre can go
        int thumbTop, thumbHeight;
        int tickTop;
    };

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Disabled();  // ends a drag or paging
    LONG Clamp(long long position) const;
    Layout ComputeLayout() const;
    int PositionToX(const Layout& layout, LONG position) const;
    LONG XToPosition(const Layout& layout, int x) const;
    RECT ThumbRect(const Layout& layout) const;

    // Moves to `position` (clamped) and tells the parent with `code`. The parent may destroy the
    // control while handling the notification, so nothing may touch the object afterwards.
    void MoveAndNotify(long long position, WORD code);
    void KeyDown(UINT key);
    void ButtonDown(int x, int y);
    void ButtonUp();

    void Paint();
    void PaintTicks(HDC hdc, const Layout& layout);
    void PaintThumb(HDC hdc, const RECT& thumb, bool enabled);

    LONG m_min = 0;
    LONG m_max = 100;
    LONG m_position = 0;
    LONG m_lineSize = 1;
    LONG m_pageSize = 20;
    LONG m_tickFrequency = 1;
    bool m_focused = false;
    bool m_dragging = false;  // the thumb follows the pointer
    bool m_paging = false;    // a click beside the thumb paged; its release ends the move
    int m_grabOffset = 0;     // pointer x less the thumb's centre when the drag began
};

}  // namespace win::controls
