// The bounce and wrap rules of the scene animation.
#include "saver/CraftMotion.h"

namespace craft_motion {

void Advance(CPoint& pos, CSize& velocity, CSize size, const RECT& bounds, BOOL bBounce) {
    int x = pos.x, y = pos.y;
    int vx = velocity.cx, vy = velocity.cy;
    if (bBounce) {
        // Every test sees the position before the move; in a window narrower than the craft
        // both horizontal tests can hold, and the two reversals cancel.
        if (x + size.cx >= bounds.right) vx = -vx;
        if (y + size.cy >= bounds.bottom) vy = -vy;
        if (x < bounds.left) vx = -vx;
        if (y < bounds.top) vy = -vy;
        velocity = CSize(vx, vy);
    } else {
        if (x >= bounds.right) x = bounds.left - size.cx;
        if (y >= bounds.bottom) y = bounds.top - size.cy;
        if (x < bounds.left - size.cx) x = bounds.right;
        if (y < bounds.top - size.cy) y = bounds.bottom;
    }
    pos = CPoint(x + vx, y + vy);
}

}  // namespace craft_motion
