// Keysym to virtual-key and character tables. The virtual-key values come from the backend's key
// codes, which the window layer's VK_* are.
#include "platform/backend/xkb/XkbKeysyms.h"

#include <xkbcommon/xkbcommon.h>

#include "platform/backend/Backend.h"
#include "platform/backend/KeyCodes.h"

namespace backend::xkb {

bool IsKeypadKeysym(unsigned long keysym) {
    return keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_9;
}

unsigned VirtualKeyFromKeysym(unsigned long keysym) {
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) {
        return unsigned(keysym - XKB_KEY_a) + 'A';
    }
    if ((keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) ||
        (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9)) {
        return unsigned(keysym);
    }
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12) {
        return key::kF1 + unsigned(keysym - XKB_KEY_F1);
    }
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) {
        return key::kNumpad0 + unsigned(keysym - XKB_KEY_KP_0);
    }
    switch (keysym) {
        case XKB_KEY_BackSpace:
            return key::kBack;
        case XKB_KEY_Tab:
        case XKB_KEY_ISO_Left_Tab:
            return key::kTab;
        case XKB_KEY_Return:
        case XKB_KEY_KP_Enter:
            return key::kReturn;
        case XKB_KEY_Escape:
            return key::kEscape;
        case XKB_KEY_space:
        case XKB_KEY_KP_Space:
            return key::kSpace;
        case XKB_KEY_Delete:
        case XKB_KEY_KP_Delete:
            return key::kDelete;
        case XKB_KEY_Insert:
        case XKB_KEY_KP_Insert:
            return key::kInsert;
        case XKB_KEY_Home:
        case XKB_KEY_KP_Home:
            return key::kHome;
        case XKB_KEY_End:
        case XKB_KEY_KP_End:
            return key::kEnd;
        case XKB_KEY_Prior:
        case XKB_KEY_KP_Prior:
            return key::kPrior;
        case XKB_KEY_Next:
        case XKB_KEY_KP_Next:
            return key::kNext;
        case XKB_KEY_Left:
        case XKB_KEY_KP_Left:
            return key::kLeft;
        case XKB_KEY_Up:
        case XKB_KEY_KP_Up:
            return key::kUp;
        case XKB_KEY_Right:
        case XKB_KEY_KP_Right:
            return key::kRight;
        case XKB_KEY_Down:
        case XKB_KEY_KP_Down:
            return key::kDown;
        case XKB_KEY_KP_Multiply:
            return key::kMultiply;
        case XKB_KEY_KP_Add:
            return key::kAdd;
        case XKB_KEY_KP_Subtract:
            return key::kSubtract;
        case XKB_KEY_KP_Decimal:
            return key::kDecimal;
        case XKB_KEY_KP_Divide:
            return key::kDivide;
        case XKB_KEY_Shift_L:
        case XKB_KEY_Shift_R:
            return key::kShift;
        case XKB_KEY_Control_L:
        case XKB_KEY_Control_R:
            return key::kControl;
        case XKB_KEY_Alt_L:
        case XKB_KEY_Alt_R:
        case XKB_KEY_Meta_L:
        case XKB_KEY_Meta_R:
            return key::kMenu;
        case XKB_KEY_Pause:
            return key::kPause;
        case XKB_KEY_Caps_Lock:
            return key::kCapital;
        default:
            return 0;
    }
}

char32_t CharacterFromKeysym(unsigned long keysym) {
    switch (keysym) {
        case XKB_KEY_Delete:
        case XKB_KEY_KP_Delete:
            return 0;  // the platform's Delete key types no character
        case XKB_KEY_ISO_Left_Tab:
            return U'\t';  // the shifted Tab of some layouts
        default:
            return keysym > 0xFFFFFFFFul ? 0 : char32_t(xkb_keysym_to_utf32(xkb_keysym_t(keysym)));
    }
}

namespace {

bool IsLatinLetter(unsigned long keysym) {
    return (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) ||
           (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z);
}

// A letter of a script other than Latin: Greek and everything after it, except the punctuation
// and symbol blocks.
bool IsOtherScript(unsigned long keysym) {
    const char32_t c = CharacterFromKeysym(keysym);
    return c >= 0x370 && !(c >= 0x2000 && c < 0x2C00);
}

}  // namespace

unsigned long ShortcutKeysym(const unsigned long* groups, int count) {
    if (count <= 0 || groups == nullptr) return XKB_KEY_NoSymbol;
    if (!IsOtherScript(groups[0])) return groups[0];
    for (int g = 1; g < count; ++g)
        if (IsLatinLetter(groups[g])) return groups[g];
    return groups[0];
}

}  // namespace backend::xkb

namespace backend::xkb {

unsigned ModifiersWithKey(unsigned vk, unsigned long base, unsigned before, bool press) {
    unsigned own = 0;
    switch (vk) {
        case key::kShift:
            own = kModShift;
            break;
        case key::kControl:
            own = kModCtrl;
            break;
        case key::kMenu:
            own = kModAlt;
            break;
        default:
            break;
    }
    unsigned modifiers = before;
    if (base == XKB_KEY_ISO_Left_Tab) modifiers |= kModShift;
    return press ? (modifiers | own) : (modifiers & ~own);
}

char32_t TypedCharacter(unsigned vk, unsigned long typed, unsigned modifiers) {
    char32_t ch = CharacterFromKeysym(typed);
    if ((modifiers & kModCtrl) && vk >= 'A' && vk <= 'Z' && ch != 0) ch = char32_t(vk & 0x1F);
    return ch;
}

}  // namespace backend::xkb
