// The X11 backend's key tables, no display needed: keysyms to the platform's keys and
// characters, modifier state, and the Latin key a shortcut takes on another script's layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11KeyMap.h"
#include "platform/win/WinTypes.h"

namespace {

TEST(X11KeyMap, KeysymsGiveThePlatformsKeysAndCharacters) {
    struct Case {
        unsigned long keysym;
        unsigned vk;
        char32_t text;
    } cases[] = {
        {0x0061, 'A', U'a'},         // a
        {0x005A, 'Z', U'Z'},         // Z
        {0x0030, '0', U'0'},         // 0
        {0x0021, 0, U'!'},           // exclam
        {0x00FC, 0, U'\u00FC'},      // udiaeresis
        {0x20AC, 0, U'\u20AC'},      // EuroSign
        {0x010020AC, 0, U'\u20AC'},  // the Unicode keysym of the euro sign
        {0x01000416, 0, U'\u0416'},  // a Unicode keysym beyond Latin-1
        {0x06C3, 0, U'\u0446'},      // Cyrillic_tse, on the W key of a Russian layout
        {0x07E1, 0, U'\u03B1'},      // Greek_alpha
        {0x01B5, 0, U'\u013E'},      // lcaron (Latin-2)
        {0xFFB0, 0x60, U'0'},        // KP_0: VK_NUMPAD0
        {0xFFAA, 0x6A, U'*'},        // KP_Multiply
        {0xFF9F, VK_DELETE, 0},      // KP_Delete
        {0xFF0D, VK_RETURN, U'\r'},  // Return
        {0xFF8D, VK_RETURN, U'\r'},  // KP_Enter
        {0xFF1B, VK_ESCAPE, 0x1B},   // Escape
        {0xFF08, VK_BACK, U'\b'},    // BackSpace
        {0xFF09, VK_TAB, U'\t'},     // Tab
        {0xFE20, VK_TAB, U'\t'},     // ISO_Left_Tab
        {0xFFFF, VK_DELETE, 0},      // Delete
        {0xFFB7, 0x67, U'7'},        // KP_7: VK_NUMPAD7
        {0xFF95, VK_HOME, 0},        // KP_Home
        {0xFFBE, VK_F1, 0},          // F1
        {0xFFC7, VK_F10, 0},         // F10
        {0xFFC9, 0x7B, 0},           // F12: VK_F12
        {0xFFE9, VK_MENU, 0},        // Alt_L
        {0xFFEA, VK_MENU, 0},        // Alt_R
        {0xFFE7, VK_MENU, 0},        // Meta_L
        {0xFFE4, VK_CONTROL, 0},     // Control_R
        {0xFFE1, VK_SHIFT, 0},       // Shift_L
        {0xFF55, VK_PRIOR, 0},       // Prior
        {0xFF56, VK_NEXT, 0},        // Next
        {0xFFEB, 0, 0},              // Super_L: no platform key, still delivered
        {0, 0, 0},                   // NoSymbol
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keysym);
        EXPECT_EQ(backend::x11::VirtualKeyFromKeysym(c.keysym), c.vk);
        EXPECT_EQ(std::uint32_t(backend::x11::CharacterFromKeysym(c.keysym)),
                  std::uint32_t(c.text));
    }
    // Shift 1, Lock 2, Control 4, Mod1 8, Mod2 (Num Lock) 16, Mod4 64.
    EXPECT_EQ(backend::x11::ModifiersFromState(1 | 2 | 4 | 8 | 16 | 64),
              backend::kModShift | backend::kModCtrl | backend::kModAlt);
    EXPECT_EQ(backend::x11::ModifiersFromState(2 | 16), 0u);
    EXPECT_EQ(backend::x11::ModifiersFromState(8), backend::kModAlt);
}

TEST(X11KeyMap, AnotherScriptsLetterTakesItsKeyFromTheFirstLatinGroup) {
    struct Case {
        std::vector<unsigned long> groups;  // unshifted keysym of the key in each group
        unsigned long expected;
    } cases[] = {
        {{0x06C3, 0x0077}, 0x0077},          // ru,us: Cyrillic_tse, w -> w
        {{0x06C3, 0x07F9, 0x0077}, 0x0077},  // ru,gr,us: the first Latin group counts
        {{0x07F3, 0x0077}, 0x0077},          // gr,us: Greek_sigma, w -> w
        {{0x0077, 0x06C3}, 0x0077},          // us,ru: the first group is Latin already
        {{0x06C3}, 0x06C3},                  // ru alone: nothing to fall back to
        {{0x06C3, 0x0031}, 0x06C3},          // only a digit in the other group: no letter
        {{0x0026, 0x0031}, 0x0026},          // fr: ampersand is Latin, no fallback to 1
        {{0x00E9, 0x0032}, 0x00E9},          // fr: eacute is a Latin letter
        {{0xFF0D, 0xFF0D}, 0xFF0D},          // Return
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups[0]);
        EXPECT_EQ(backend::x11::ShortcutKeysym(c.groups.data(), int(c.groups.size())), c.expected);
    }
    EXPECT_EQ(backend::x11::VirtualKeyFromKeysym(backend::x11::ShortcutKeysym(
                  std::vector<unsigned long>{0x06C3, 0x0077}.data(), 2)),
              unsigned('W'));
}

}  // namespace
