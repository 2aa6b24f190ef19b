// X11 backend: the pure tables behind key translation: keysym to virtual-key code and to
// character (shared with the Wayland backend, platform/backend/xkb), X modifier state to kMod*
// bits. Names no Xlib type (a keysym is an unsigned long), so its tests need no X11 header.
#pragma once

#include "platform/backend/xkb/XkbKeysyms.h"

namespace backend::x11 {

using xkb::CharacterFromKeysym;
using xkb::IsKeypadKeysym;
using xkb::ShortcutKeysym;
using xkb::VirtualKeyFromKeysym;

// kMod* bits of an X modifier state (Shift, Control, Mod1 = Alt).
unsigned ModifiersFromState(unsigned state);

}  // namespace backend::x11
