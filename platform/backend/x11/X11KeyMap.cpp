// X11 backend: keysym to virtual-key and character tables, and the modifier bits.
// The virtual-key values are the platform's; they are repeated here because the backend sits
// below the window layer and must not depend on it.
#include "platform/backend/x11/X11KeyMap.h"

#include <xkbcommon/xkbcommon.h>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

namespace {

constexpr unsigned kVkBack = 0x08;
constexpr unsigned kVkTab = 0x09;
constexpr unsigned kVkReturn = 0x0D;
constexpr unsigned kVkShift = 0x10;
constexpr unsigned kVkControl = 0x11;
constexpr unsigned kVkMenu = 0x12;
constexpr unsigned kVkPause = 0x13;
constexpr unsigned kVkCapital = 0x14;
constexpr unsigned kVkEscape = 0x1B;
constexpr unsigned kVkSpace = 0x20;
constexpr unsigned kVkPrior = 0x21;
constexpr unsigned kVkNext = 0x22;
constexpr unsigned kVkEnd = 0x23;
constexpr unsigned kVkHome = 0x24;
constexpr unsigned kVkLeft = 0x25;
constexpr unsigned kVkUp = 0x26;
constexpr unsigned kVkRight = 0x27;
constexpr unsigned kVkDown = 0x28;
constexpr unsigned kVkInsert = 0x2D;
constexpr unsigned kVkDelete = 0x2E;
constexpr unsigned kVkNumpad0 = 0x60;
constexpr unsigned kVkMultiply = 0x6A;
constexpr unsigned kVkAdd = 0x6B;
constexpr unsigned kVkSubtract = 0x6D;
constexpr unsigned kVkDecimal = 0x6E;
constexpr unsigned kVkDivide = 0x6F;
constexpr unsigned kVkF1 = 0x70;

}  // namespace

bool IsKeypadKeysym(unsigned long keysym) { return keysym >= XK_KP_Space && keysym <= XK_KP_9; }

unsigned VirtualKeyFromKeysym(unsigned long keysym) {
    if (keysym >= XK_a && keysym <= XK_z) {
        return unsigned(keysym - XK_a) + 'A';
    }
    if ((keysym >= XK_A && keysym <= XK_Z) || (keysym >= XK_0 && keysym <= XK_9)) {
        return unsigned(keysym);
    }
    if (keysym >= XK_F1 && keysym <= XK_F12) {
        return kVkF1 + unsigned(keysym - XK_F1);
    }
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
        return kVkNumpad0 + unsigned(keysym - XK_KP_0);
    }
    switch (keysym) {
        case XK_BackSpace:
            return kVkBack;
        case XK_Tab:
        case XK_ISO_Left_Tab:
            return kVkTab;
        case XK_Return:
        case XK_KP_Enter:
            return kVkReturn;
        case XK_Escape:
            return kVkEscape;
        case XK_space:
        case XK_KP_Space:
            return kVkSpace;
        case XK_Delete:
        case XK_KP_Delete:
            return kVkDelete;
        case XK_Insert:
        case XK_KP_Insert:
            return kVkInsert;
        case XK_Home:
        case XK_KP_Home:
            return kVkHome;
        case XK_End:
        case XK_KP_End:
            return kVkEnd;
        case XK_Prior:
        case XK_KP_Prior:
            return kVkPrior;
        case XK_Next:
        case XK_KP_Next:
            return kVkNext;
        case XK_Left:
        case XK_KP_Left:
            return kVkLeft;
        case XK_Up:
        case XK_KP_Up:
            return kVkUp;
        case XK_Right:
        case XK_KP_Right:
            return kVkRight;
        case XK_Down:
        case XK_KP_Down:
            return kVkDown;
        case XK_KP_Multiply:
            return kVkMultiply;
        case XK_KP_Add:
            return kVkAdd;
        case XK_KP_Subtract:
            return kVkSubtract;
        case XK_KP_Decimal:
            return kVkDecimal;
        case XK_KP_Divide:
            return kVkDivide;
        case XK_Shift_L:
        case XK_Shift_R:
            return kVkShift;
        case XK_Control_L:
        case XK_Control_R:
            return kVkControl;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R:
            return kVkMenu;
        case XK_Pause:
            return kVkPause;
        case XK_Caps_Lock:
            return kVkCapital;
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
