// X11 backend: the pure keysym tables behind key translation: keysym to virtual-key code and
// to character, X modifier state to kMod* bits. Names no Xlib type (a keysym is an unsigned
// long), so its tests need no X11 header.
#pragma once

namespace backend::x11 {

// Virtual-key code of one keysym: letters and digits as upper-case ASCII, the VK_* values of
// the platform for the rest; 0 when there is none.
unsigned VirtualKeyFromKeysym(unsigned long keysym);

// The character a keysym types (through libxkbcommon: every keysym that stands for a character,
// the keypad, and the control characters of Backspace, Tab, Enter and Escape); 0 when it types
// none. Delete types nothing, as on the platform.
char32_t CharacterFromKeysym(unsigned long keysym);

// The keysym a key's virtual key comes from. `groups` holds the key's unshifted keysym in each
// group of the keyboard, the first group first. When the first group's keysym is a letter of
// another script (a Cyrillic or Greek layout), the first group with a Latin letter on that key
// names it, so that shortcuts and mnemonics keep working; otherwise the first group's keysym.
unsigned long ShortcutKeysym(const unsigned long* groups, int count);

// True for the keypad keysyms, whose meaning depends on Num Lock.
bool IsKeypadKeysym(unsigned long keysym);

// kMod* bits of an X modifier state (Shift, Control, Mod1 = Alt).
unsigned ModifiersFromState(unsigned state);

}  // namespace backend::x11
