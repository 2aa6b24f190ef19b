// A transparent picture is drawn as two erases into a memory context, first through its mask and
// then with its colours; together they are a select that needs one pass over the destination.
// So the first is held back until the second arrives. Internal to the GDI files.
//
// The rule, in one place: at most one mask erase is held back. The next call that reads, writes
// or frees any bitmap's pixels resolves it first, by running it exactly as it was asked, unless
// that call is the picture erase that completes it (same context, same destination rectangle,
// same clip, a source in the destination's format): then both run as one pass. Every path to a
// bitmap's pixels (ResolveTarget, SetDIBits, DeleteObject and the release of a deleted object)
// resolves, so nothing can see the destination between the two.
#pragma once

#include "platform/win/gdi/GdiInternal.h"

namespace win::gdi {

// Runs the held-back mask erase, if any.
void ResolveHeldBackErase();

// BitBlt with SRCERASE from `s` to `d` (already located, not yet resolved), in view
// coordinates. True when it was taken care of: held back, or run together with the held-back
// erase it completes. False when BitBlt must run it itself; the held-back erase is resolved then.
bool HoldOrCompleteErase(HDC hdst, const DeviceContext& dst, DrawTarget& d, int dx, int dy,
                         const DrawTarget& s, int sx, int sy, int w, int h);

}  // namespace win::gdi
