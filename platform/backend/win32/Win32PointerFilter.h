// Win32 backend: which pointer moves are real. The system sends a mouse move when a window
// appears under the pointer, when one is raised or resized, and on other occasions without any
// movement; the backend contract wants only moves of the pointer itself (the window layer makes
// the move a new window needs), so a move to where the pointer already was is dropped.
#pragma once

namespace backend::win32 {

class PointerFilter {
public:
    // Where the pointer is when the backend starts, in screen coordinates.
    void Reset(int x, int y) {
        m_x = x;
        m_y = y;
        m_known = true;
    }
    // True when a move to (x, y), in screen coordinates, is one to report.
    bool IsMove(int x, int y) {
        const bool moved = !m_known || x != m_x || y != m_y;
        Reset(x, y);
        return moved;
    }

private:
    int m_x = 0, m_y = 0;
    bool m_known = false;
};

}  // namespace backend::win32
