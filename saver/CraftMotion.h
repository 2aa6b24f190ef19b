// One animation step of a craft's position: a bounce off the window's edges, which may reverse
// the velocity, or a wrap round to the opposite edge, which never changes it.
#pragma once

#include "platform/afx/CPoint.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CSize.h"
#include "platform/win/WinTypes.h"

namespace craft_motion {

// Advances `pos` by `velocity` inside `bounds` (right and bottom exclusive) for a craft of `size`.
// Bouncing tests the position before the move: a craft turns at the right or bottom edge once its
// far side reaches the edge, and at the left or top edge only once it has passed it. Wrapping
// carries a craft that has left on one side to just outside the opposite side, then moves it.
void Advance(CPoint& pos, CSize& velocity, CSize size, const RECT& bounds, BOOL bBounce);

}  // namespace craft_motion
