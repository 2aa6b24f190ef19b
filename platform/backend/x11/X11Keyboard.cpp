// X11 backend: translation of X key events (KeyPress, KeyRelease) into virtual key, character
// and modifiers, on top of the keysym tables of X11KeyMap.
#include "platform/backend/x11/X11Keyboard.h"

#include "platform/backend/x11/X11Headers.h"
#include "platform/backend/x11/X11KeyMap.h"

namespace backend::x11 {

namespace {

// The key's unshifted keysym for its virtual key, looked up in every group of the layout.
KeySym BaseKeysym(XKeyEvent* event) {
    constexpr int kMaxGroups = 4;  // XkbNumKbdGroups
    unsigned long groups[kMaxGroups] = {};
    int count = 0;
    const KeyCode code = KeyCode(event->keycode);
    for (int g = 0; g < kMaxGroups; ++g) {
        const KeySym keysym = XkbKeycodeToKeysym(event->display, code, g, 0);
        if (keysym == NoSymbol && g > 0) break;
        groups[count++] = keysym;
    }
    if (count == 0 || groups[0] == NoSymbol) return XLookupKeysym(event, 0);
    return ShortcutKeysym(groups, count);
}

}  // namespace

KeyTranslation TranslateKey(XKeyEvent* event) {
    KeyTranslation result;
    const bool press = event->type == KeyPress;

    // XLookupString applies Shift, Caps Lock and Num Lock: that keysym gives the character.
    // The key's unshifted keysym gives the virtual key, so Shift+1 is still '1'.
    KeySym typed = NoSymbol;
    char bytes[8];
    XLookupString(event, bytes, sizeof bytes, &typed, nullptr);
    KeySym base = BaseKeysym(event);
    if (base == NoSymbol || IsKeypadKeysym(base)) {
        base = typed;  // keypad keys name digits or movement depending on Num Lock
    }
    result.vk = VirtualKeyFromKeysym(base);

    // The X state is the one before the event; a modifier key's own press or release is
    // part of the state the platform reports with it.
    result.modifiers =
        xkb::ModifiersWithKey(result.vk, base, ModifiersFromState(event->state), press);
    if (press) result.text = xkb::TypedCharacter(result.vk, typed, result.modifiers);
    return result;
}

}  // namespace backend::x11
