// Keys as a Wayland compositor sends them: codes of its own keymap, turned into the platform's
// virtual keys, characters and modifiers through that keymap, whatever the layout.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "platform/backend/Backend.h"
#include "platform/backend/KeyCodes.h"
#include "platform/backend/wayland/WaylandKeymap.h"

namespace {

using backend::wayland::KeyTranslation;
using backend::wayland::WaylandKeymap;

// The modifier masks of the keymaps xkb builds from layout names: the real modifiers in order.
constexpr std::uint32_t kShiftMask = 1u << 0;
constexpr std::uint32_t kControlMask = 1u << 2;
constexpr std::uint32_t kAltMask = 1u << 3;
constexpr std::uint32_t kNumLockMask = 1u << 4;

struct KeyCase {
    const char* layout;
    std::uint32_t key;        // evdev code
    std::uint32_t depressed;  // modifiers held
    std::uint32_t locked;     // modifiers locked (Num Lock)
    std::uint32_t group;      // the active layout
    unsigned vk;
    char32_t text;
};

class KeymapCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeymapCases, KeyTranslatesThroughTheCompositorsKeymap) {
    const KeyCase& c = GetParam();
    std::unique_ptr<WaylandKeymap> keymap = WaylandKeymap::FromNames(c.layout, "");
    ASSERT_NE(keymap, nullptr) << c.layout;
    keymap->SetModifiers(c.depressed, 0, c.locked, c.group);
    const KeyTranslation down = keymap->Translate(c.key, true);
    EXPECT_EQ(down.vk, c.vk);
    EXPECT_EQ(down.text, c.text);
    const KeyTranslation up = keymap->Translate(c.key, false);
    EXPECT_EQ(up.vk, c.vk) << "a release names the key its press named";
    EXPECT_EQ(up.text, char32_t(0)) << "a release types nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KeymapCases,
    ::testing::Values(KeyCase{"us", KEY_A, 0, 0, 0, 'A', U'a'},
                      KeyCase{"us", KEY_A, kShiftMask, 0, 0, 'A', U'A'},
                      // Shift changes the character, never the key: Shift+1 is still the 1 key.
                      KeyCase{"us", KEY_1, kShiftMask, 0, 0, '1', U'!'},
                      KeyCase{"us", KEY_ESC, 0, 0, 0, backend::key::kEscape, U'\x1b'},
                      KeyCase{"us", KEY_ENTER, 0, 0, 0, backend::key::kReturn, U'\r'},
                      KeyCase{"us", KEY_DELETE, 0, 0, 0, backend::key::kDelete, 0},
                      KeyCase{"us", KEY_F5, 0, 0, 0, backend::key::kF1 + 4, 0},
                      KeyCase{"us", KEY_LEFT, 0, 0, 0, backend::key::kLeft, 0},
                      // Ctrl with a letter types the letter's control character.
                      KeyCase{"us", KEY_C, kControlMask, 0, 0, 'C', U'\x03'},
                      // The keypad's digits with Num Lock on, its movement keys with it off.
                      KeyCase{"us", KEY_KP1, 0, kNumLockMask, 0, backend::key::kNumpad0 + 1, U'1'},
                      KeyCase{"us", KEY_KP1, 0, 0, 0, backend::key::kEnd, 0},
                      // A layout that moves the letters: the key is the letter it types.
                      KeyCase{"de", KEY_Y, 0, 0, 0, 'Z', U'z'},
                      KeyCase{"fr", KEY_Q, 0, 0, 0, 'A', U'a'},
                      // Another script's letters type themselves but the key keeps the Latin name
                      // the keymap's other layout gives it, for shortcuts and mnemonics.
                      KeyCase{"ru,us", KEY_A, 0, 0, 0, 'A', U'\u0444'},
                      KeyCase{"ru,us", KEY_A, 0, 0, 1, 'A', U'a'}));

TEST(WaylandKeymap, AModifierKeysOwnPressAndReleaseCarryItsChange) {
    std::unique_ptr<WaylandKeymap> keymap = WaylandKeymap::FromNames("us", "");
    ASSERT_NE(keymap, nullptr);
    // The compositor reports the modifier state after the key that changed it.
    const KeyTranslation shiftDown = keymap->Translate(KEY_LEFTSHIFT, true);
    EXPECT_EQ(shiftDown.vk, backend::key::kShift);
    EXPECT_EQ(shiftDown.modifiers, backend::kModShift);
    keymap->SetModifiers(kShiftMask, 0, 0, 0);
    EXPECT_EQ(keymap->Translate(KEY_A, true).modifiers, backend::kModShift);
    const KeyTranslation shiftUp = keymap->Translate(KEY_LEFTSHIFT, false);
    EXPECT_EQ(shiftUp.modifiers, 0u);
    keymap->SetModifiers(kControlMask | kAltMask, 0, 0, 0);
    EXPECT_EQ(keymap->Modifiers(), backend::kModCtrl | backend::kModAlt);
    EXPECT_EQ(keymap->Translate(KEY_LEFTALT, true).vk, backend::key::kMenu);
}

TEST(WaylandKeymap, TextThatIsNoKeymapGivesNone) {
    EXPECT_EQ(WaylandKeymap::FromText(""), nullptr);
    EXPECT_EQ(WaylandKeymap::FromText("xkb_keymap { this is not one"), nullptr);
}

}  // namespace
