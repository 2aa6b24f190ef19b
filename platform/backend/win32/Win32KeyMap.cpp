// Win32 backend: virtual-key translation (no system calls: the backend's tests check it on its
// own).
#include "platform/backend/win32/Win32KeyMap.h"

#include "platform/backend/Backend.h"
#include "platform/backend/KeyCodes.h"

namespace backend::win32 {

namespace {

// The system's codes that the backend's key codes do not name.
constexpr unsigned kLeftShift = 0xA0, kRightMenu = 0xA5;  // VK_LSHIFT .. VK_RMENU
constexpr unsigned kSeparator = 0x6C;                     // VK_SEPARATOR: a keypad comma

}  // namespace

unsigned KeyCodeFromVirtualKey(unsigned vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
    if (vk >= key::kF1 && vk < key::kF1 + 12) return vk;
    if (vk >= key::kNumpad0 && vk <= key::kNumpad0 + 9) return vk;
    if (vk >= kLeftShift && vk <= kRightMenu) {
        // Raw input names the side; the platform's key messages name the key.
        static constexpr unsigned kSides[] = {key::kShift,   key::kShift, key::kControl,
                                              key::kControl, key::kMenu,  key::kMenu};
        return kSides[vk - kLeftShift];
    }
    switch (vk) {
        case key::kBack:
        case key::kTab:
        case key::kReturn:
        case key::kShift:
        case key::kControl:
        case key::kMenu:
        case key::kPause:
        case key::kCapital:
        case key::kEscape:
        case key::kSpace:
        case key::kPrior:
        case key::kNext:
        case key::kEnd:
        case key::kHome:
        case key::kLeft:
        case key::kUp:
        case key::kRight:
        case key::kDown:
        case key::kInsert:
        case key::kDelete:
        case key::kMultiply:
        case key::kAdd:
        case key::kSubtract:
        case key::kDecimal:
        case key::kDivide:
            return vk;
        case kSeparator:
            return key::kDecimal;
        default:
            return 0;
    }
}

char32_t TypedCharacter(unsigned keyCode, char32_t translated) {
    switch (keyCode) {
        case key::kReturn:
            return translated != 0 ? U'\r' : 0;
        case key::kBack:
            return translated != 0 ? U'\b' : 0;
        case key::kDelete:
            return 0;  // the Delete key types no character
        default:
            return translated;
    }
}

unsigned ModifiersFromKeys(bool shift, bool control, bool alt) {
    return (shift ? kModShift : 0u) | (control ? kModCtrl : 0u) | (alt ? kModAlt : 0u);
}

}  // namespace backend::win32
