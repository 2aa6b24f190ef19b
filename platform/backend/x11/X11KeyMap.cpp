// X11 backend: the modifier bits of an X modifier state. The keysym tables are shared with the
// Wayland backend (platform/backend/xkb).
#include "platform/backend/x11/X11KeyMap.h"

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

unsigned ModifiersFromState(unsigned state) {
    unsigned modifiers = 0;
    if (state & ShiftMask) modifiers |= kModShift;
    if (state & ControlMask) modifiers |= kModCtrl;
    if (state & Mod1Mask) modifiers |= kModAlt;
    return modifiers;
}

}  // namespace backend::x11
