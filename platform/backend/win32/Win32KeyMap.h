// Win32 backend: the system's virtual keys as the backend's key codes. The codes the platform
// names have the system's values; every other key (OEM punctuation, the Windows keys, media
// keys) is 0, as on the other backends, and is known by the character it types alone.
#pragma once

namespace backend::win32 {

unsigned KeyCodeFromVirtualKey(unsigned virtualKey);

// The character a key press types, from what the system's translation gave (0 for none): the
// keys whose character the system varies with Ctrl (Ctrl+Enter, Ctrl+Backspace) type their own,
// as on the other backends.
char32_t TypedCharacter(unsigned keyCode, char32_t translated);

// The kMod* bits from the state of Shift, Ctrl and Alt.
unsigned ModifiersFromKeys(bool shift, bool control, bool alt);

}  // namespace backend::win32
