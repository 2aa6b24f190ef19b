// Drawing held back so that consecutive blits can run as fewer passes over the pixels. A sprite
// is drawn by copying the background under it into a memory bitmap and then drawing the picture
// transparently as two erases, first through its mask and then with its colours. Together the
// three are one select per pixel: the picture's colour or the background's. So the copy and the
// mask erase wait for the picture erase. Internal to the GDI files.
//
// The rule, in one place: at most one copy and one mask erase are held back, the erase drawn
// after the copy. The next call that reads, writes or frees any bitmap's pixels resolves them
// first, the copy then the erase, by running them exactly as they were asked (the copy leaves out
// the pixels already drawn over it, below), with these exceptions:
// - a copy between two memory bitmaps of one format (32- or 8-bit), sharing no memory, is held;
// - a mask erase into a memory context is held, and leaves a held copy held;
// - the picture erase that completes the held mask erase (same context, same destination
//   rectangle, same clip, a source in the destination's format) runs both as one pass. Where
//   that pass lies inside the held copy's destination rectangle, it reads the copy's source in
//   place of the destination's pixels, or, if it meets a pass drawn over the copy before, the
//   copy is made first inside its rectangle where nothing was drawn; either way those pixels are
//   drawn then, and the copy leaves them out. At most kMaxCovers such passes are taken into a
//   held copy; the next one resolves it first.
// Every path to a bitmap's pixels goes through PixelAccess (GdiPixelAccess.h), which resolves, so
// nothing can see the pixels between the calls; the views held here come from it too, located by
// BitBlt and kept (PixelAccess::Keep). A window read by a blit is made true when it is located,
// before the blit is held back or completes held-back drawing, as when it runs at once.
#pragma once

#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/GdiPixelAccess.h"

namespace win::gdi {

// Runs the held-back copy and mask erase, if any. PixelAccess calls it before it hands out pixels.
void ResolveHeldBackDrawing();

// BitBlt with SRCERASE from `s` to `d` (already located, not yet resolved; a window source made
// true), in view coordinates. True when it was taken care of: held back, or run together with the
// held-back erase it completes. False when BitBlt must run it itself; the held-back drawing is
// resolved then.
bool HoldOrCompleteErase(HDC hdst, const DeviceContext& dst, LocatedTarget& d, int dx, int dy,
                         const DeviceContext& src, LocatedTarget& s, int sx, int sy, int w, int h);

// BitBlt with SRCCOPY from `s` to `d` (already located, not yet resolved), in view coordinates.
// True when it was held back (after resolving what was held before); false when BitBlt must
// run it itself.
bool HoldCopy(const DeviceContext& dst, LocatedTarget& d, int dx, int dy, const DeviceContext& src,
              LocatedTarget& s, int sx, int sy, int w, int h);

}  // namespace win::gdi
