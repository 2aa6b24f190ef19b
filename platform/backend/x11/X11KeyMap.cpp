// X11 backend: keysym to virtual-key and character tables, and the modifier bits. The
// virtual-key values come from the backend's key codes, which the window layer's VK_* are.
#include "platform/backend/x11/X11KeyMap.h"

#include <xkbcommon/xkbcommon.h>

#include "platform/backend/Backend.h"
#include "platform/backend/KeyCodes.h"
#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

bool IsKeypadKeysym(unsigned long keysym) { return keysym >= XK_KP_Space && keysym <= XK_KP_9; }

unsigned VirtualKeyFromKeysym(unsigned long keysym) {
    if (keysym >= XK_a && keysym <= XK_z) {
        return unsigned(keysym - XK_a) + 'A';
    }
    if ((keysym >= XK_A && keysym <= XK_Z) || (keysym >= XK_0 && keysym <= XK_9)) {
        return unsigned(keysym);
    }
    if (keysym >= XK_F1 && keysym <= XK_F12) {
        return key::kF1 + unsigned(keysym - XK_F1);
    }
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
        return key::kNumpad0 + unsigned(keysym - XK_KP_0);
    }
    switch (keysym) {
        case XK_BackSpace:
            return key::kBack;
        case XK_Tab:
        case XK_ISO_Left_Tab:
            return key::kTab;
        case XK_Return:
        case XK_KP_Enter:
            return key::kReturn;
        case XK_Escape:
            return key::kEscape;
        case XK_space:
        case XK_KP_Space:
            return key::kSpace;
        case XK_Delete:
        case XK_KP_Delete:
            return key::kDelete;
        case XK_Insert:
        case XK_KP_Insert:
            return key::kInsert;
        case XK_Home:
        case XK_KP_Home:
            return key::kHome;
        case XK_End:
        case XK_KP_End:
            return key::kEnd;
        case XK_Prior:
        case XK_KP_Prior:
            return key::kPrior;
        case XK_Next:
        case XK_KP_Next:
            return key::kNext;
        case XK_Left:
        case XK_KP_Left:
            return key::kLeft;
        case XK_Up:
        case XK_KP_Up:
            return key::kUp;
        case XK_Right:
        case XK_KP_Right:
            return key::kRight;
        case XK_Down:
        case XK_KP_Down:
            return key::kDown;
        case XK_KP_Multiply:
            return key::kMultiply;
        case XK_KP_Add:
            return key::kAdd;
        case XK_KP_Subtract:
            return key::kSubtract;
        case XK_KP_Decimal:
            return key::kDecimal;
        case XK_KP_Divide:
            return key::kDivide;
        case XK_Shift_L:
        case XK_Shift_R:
            return key::kShift;
        case XK_Control_L:
        case XK_Control_R:
            return key::kControl;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R:
            return key::kMenu;
        case XK_Pause:
            return key::kPause;
        case XK_Caps_Lock:
            return key::kCapital;
        default:
            return 0;
    }
}

char32_t CharacterFromKeysym(unsigned long keysym) {
    switch (keysym) {
        case XK_Delete:
        case XK_KP_Delete:
            return 0;  // the platform's Delete key types no character
        case XK_ISO_Left_Tab:
            return U'\t';  // the shifted Tab of some layouts
        default:
            return keysym > 0xFFFFFFFFul ? 0 : char32_t(xkb_keysym_to_utf32(xkb_keysym_t(keysym)));
    }
}

namespace {

bool IsLatinLetter(unsigned long keysym) {
    return (keysym >= XK_a && keysym <= XK_z) || (keysym >= XK_A && keysym <= XK_Z);
}

// A letter of a script other than Latin: Greek and everything after it, except the punctuation
// and symbol blocks.
bool IsOtherScript(unsigned long keysym) {
    const char32_t c = CharacterFromKeysym(keysym);
    return c >= 0x370 && !(c >= 0x2000 && c < 0x2C00);
}

}  // namespace

unsigned long ShortcutKeysym(const unsigned long* groups, int count) {
    if (count <= 0 || groups == nullptr) return NoSymbol;
    if (!IsOtherScript(groups[0])) return groups[0];
    for (int g = 1; g < count; ++g)
        if (IsLatinLetter(groups[g])) return groups[g];
    return groups[0];
}

unsigned ModifiersFromState(unsigned state) {
    unsigned modifiers = 0;
    if (state & ShiftMask) modifiers |= kModShift;
    if (state & ControlMask) modifiers |= kModCtrl;
    if (state & Mod1Mask) modifiers |= kModAlt;
    return modifiers;
}

}  // namespace backend::x11
