// The Win32 backend's translations that need no window: virtual keys to the backend's key codes
// and the characters keys type, the pointer moves worth reporting, and UTF-8 to the system's
// UTF-16 and back.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/KeyCodes.h"
#include "platform/backend/win32/Win32KeyMap.h"
#include "platform/backend/win32/Win32PointerFilter.h"
#include "platform/backend/win32/Win32Text.h"

namespace {

using namespace backend;
using namespace backend::win32;

TEST(Win32Keys, VirtualKeysBecomeTheKeyCodesThePlatformNames) {
    struct Case {
        unsigned vk;
        unsigned code;
    } cases[] = {
        {'A', 'A'},
        {'Z', 'Z'},
        {'0', '0'},
        {'9', '9'},
        {0x70, key::kF1},
        {0x7B, key::kF1 + 11},
        {0x7C, 0},  // F13 has no code
        {0x60, key::kNumpad0},
        {0x69, key::kNumpad0 + 9},
        {0x08, key::kBack},
        {0x09, key::kTab},
        {0x0D, key::kReturn},
        {0x1B, key::kEscape},
        {0x20, key::kSpace},
        {0x21, key::kPrior},
        {0x22, key::kNext},
        {0x23, key::kEnd},
        {0x24, key::kHome},
        {0x25, key::kLeft},
        {0x26, key::kUp},
        {0x27, key::kRight},
        {0x28, key::kDown},
        {0x2D, key::kInsert},
        {0x2E, key::kDelete},
        {0x10, key::kShift},
        {0x11, key::kControl},
        {0x12, key::kMenu},
        {0x13, key::kPause},
        {0x14, key::kCapital},
        {0x6A, key::kMultiply},
        {0x6B, key::kAdd},
        {0x6D, key::kSubtract},
        {0x6E, key::kDecimal},
        {0x6F, key::kDivide},
        {0x6C, key::kDecimal},  // the keypad's separator
        {0xA0, key::kShift},
        {0xA1, key::kShift},
        {0xA2, key::kControl},
        {0xA3, key::kControl},
        {0xA4, key::kMenu},
        {0xA5, key::kMenu},
        {0x5B, 0},  // the Windows keys
        {0x5C, 0},
        {0xBA, 0},  // OEM punctuation: known by its character only
        {0xDE, 0},
        {0xAD, 0},  // volume
        {0x00, 0},
        {0xFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(KeyCodeFromVirtualKey(c.vk), c.code);
    }
}

TEST(Win32Keys, KeysTypeTheCharactersTheOtherBackendsGive) {
    struct Case {
        unsigned code;
        char32_t translated;
        char32_t typed;
    } cases[] = {
        {'A', U'a', U'a'},
        {'A', 0x01, 0x01},             // Ctrl+A: the letter's control character
        {key::kReturn, U'\n', U'\r'},  // Ctrl+Enter
        {key::kReturn, U'\r', U'\r'},
        {key::kBack, 0x7F, U'\b'},  // Ctrl+Backspace
        {key::kDelete, 0x7F, 0},    // Delete types nothing
        {key::kEscape, 0x1B, 0x1B},
        {0, U'\u00E9', U'\u00E9'},  // a key without a code still types its letter
        {key::kShift, 0, 0},
        {key::kReturn, 0, 0},  // Alt+Enter: nothing typed stays nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(unsigned(c.translated)));
        EXPECT_EQ(TypedCharacter(c.code, c.translated), c.typed);
    }
}

TEST(Win32Keys, ModifierBits) {
    EXPECT_EQ(ModifiersFromKeys(false, false, false), 0u);
    EXPECT_EQ(ModifiersFromKeys(true, false, false), kModShift);
    EXPECT_EQ(ModifiersFromKeys(false, true, false), kModCtrl);
    EXPECT_EQ(ModifiersFromKeys(false, false, true), kModAlt);
    EXPECT_EQ(ModifiersFromKeys(true, true, true), kModShift | kModCtrl | kModAlt);
}

TEST(Win32Pointer, OnlyMovesToANewPlaceAreReported) {
    PointerFilter filter;
    EXPECT_TRUE(filter.IsMove(5, 5)) << "nothing known yet";
    filter.Reset(100, 200);  // where the pointer is when a window appears over it
    EXPECT_FALSE(filter.IsMove(100, 200)) << "the system's move for the new window";
    EXPECT_TRUE(filter.IsMove(101, 200));
    EXPECT_FALSE(filter.IsMove(101, 200)) << "the same place again";
    EXPECT_TRUE(filter.IsMove(101, 199));
    EXPECT_TRUE(filter.IsMove(100, 200)) << "back again is a move";
}

TEST(Win32Text, Utf8AndUtf16BothWays) {
    struct Case {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"Orvandel", L"Orvandel"},
        {"\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", L"\u20AC"},
        {"\xF0\x9F\x9B\xB8", std::wstring{wchar_t(0xD83D), wchar_t(0xDEF8)}},  // U+1F6F8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(WideText(c.utf8), c.wide);
        EXPECT_EQ(Utf8Text(c.wide), c.utf8);
    }
    // Ill-formed input becomes U+FFFD either way, never a dropped or invented character.
    EXPECT_EQ(WideText("a\xFF"
                       "b"),
              L"a\uFFFDb");
    EXPECT_EQ(Utf8Text(std::wstring{L'a', wchar_t(0xD800), L'b'}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Utf8Text(std::wstring{wchar_t(0xDC00)}), "\xEF\xBF\xBD");
    // Names of files are refused rather than changed.
    EXPECT_EQ(WideFromUtf8("a\xFF"), L"");
    EXPECT_EQ(WideFromUtf8("\xC3\xA9"), L"\u00E9");
}

}  // namespace
