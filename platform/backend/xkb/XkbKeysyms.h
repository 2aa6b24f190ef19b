// Keysym tables shared by the backends whose keyboards speak keysyms (X11 and Wayland, both
// through xkbcommon's keysym values): keysym to virtual-key code and to character. Names no
// system type (a keysym is an unsigned long), so its users and tests need no X11 or xkb header.
#pragma once

namespace backend::xkb {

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

}  // namespace backend::xkb

namespace backend::xkb {

// The kMod* state that goes with a key event: `before` (the state ahead of the event), with the
// key's own modifier (Shift, Ctrl, Alt) set on its press and cleared on its release. `base` is
// the keysym the virtual key came from (the shifted Tab of some layouts counts as Shift).
unsigned ModifiersWithKey(unsigned vk, unsigned long base, unsigned before, bool press);

// The character a key press types: that of `typed` (the keysym after Shift, Caps Lock and Num
// Lock), except that Ctrl with a letter key types the letter's control character, also where the
// layout puts another script's letter on it.
char32_t TypedCharacter(unsigned vk, unsigned long typed, unsigned modifiers);

}  // namespace backend::xkb
