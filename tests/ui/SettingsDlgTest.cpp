// The settings dialog run modally on the headless screen: the data exchange rules, the star
// controls, the keyboard, and the about box opened over it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/RunModes.h"
#include "app/SaverApp.h"
#include "app/Settings.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/DialogScript.h"

namespace {

using namespace dialog_test;

constexpr int kDesktop = 1000, kUfoCount = 1003, kAbout = 1004, kType2 = 1005, kType1 = 1006,
              kType3 = 1007, kType4 = 1011, kStarfield = 1013, kSlider = 1014, kNone = 1015,
              kLots = 1016, kBounce = 1017, kWrap = 1018;

SettingsValues Defaults() {
    SettingsValues v;
    v.Background = 1;
    v.Movement = 0;
    v.UfoCount = 1;
    v.Type1 = 1;
    v.Stars = 250;
    return v;
}

int SliderPos() { return int(SendMessage(Item(kSlider), TBM_GETPOS, 0, 0)); }

class SettingsDialog : public ::testing::Test {
protected:
    test_support::HeadlessScreen screen{1024, 768};
    CSaverApp app;  // the about command is routed to the application object
};

struct ExchangeCase {
    const char* name;
    int storedCount;
    std::optional<std::string> typed;  // the edit's new text; nothing leaves it as shown
    std::string shown;                 // what the edit showed at first
    const char* message;               // the box OK shows, or null when OK ends the dialog
    int storedAfterOk;
};

TEST_F(SettingsDialog, CountExchangeFollowsTheIntegerAndRangeRules) {
    const char* kInteger = "Please enter an integer.";
    const char* kRange = "Please enter an integer between 1 and 40.";
    const ExchangeCase cases[] = {
        {"stored 0", 0, std::nullopt, "0", kRange, 0},
        {"stored 41", 41, std::nullopt, "41", kRange, 0},
        {"digits then letters", 5, "12ab", "5", kInteger, 0},
        {"hexadecimal", 5, "0x10", "5", kInteger, 0},
        {"empty", 5, "", "5", kInteger, 0},
        {"blanks around", 5, " 7 ", "5", nullptr, 7},
        {"tabs around", 5, "\t7\t", "5", nullptr, 7},
        {"plus sign", 5, "+7", "5", nullptr, 7},
        {"lone zero", 5, "0", "5", kRange, 0},
        {"negative", 5, "-3", "5", kRange, 0},
        {"too long for an int", 5, "99999999999", "5", kInteger, 0},
        {"upper bound", 5, "40", "5", nullptr, 40},
    };
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsValues v = Defaults();
        v.UfoCount = c.storedCount;
        std::string shown;
        bool stayedOpen = false;
        std::pair<int, int> selection{-1, -1};
        int focusAfterFailure = 0;
        int result = 0;
        {
            Script script;
            script.Then([&] {
                shown = Text(Item(kUfoCount));
                if (c.typed) SetWindowText(Item(kUfoCount), c.typed->c_str());
                SetFocus(Item(kType2));
                Click(IDOK);
            });
            if (c.message) {
                script.Then([&] {
                    stayedOpen = GetActiveWindow() != nullptr && Item(kUfoCount) != nullptr;
                    focusAfterFailure = FocusId();
                    selection = Selection(Item(kUfoCount));
                    Click(IDCANCEL);
                });
            }
            result = RunSettingsDialogModal(nullptr, v);
        }
        EXPECT_EQ(shown, c.shown);
        if (c.message) {
            ASSERT_EQ(Script::Messages().size(), 1u);
            EXPECT_EQ(Script::Messages()[0], c.message);
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(focusAfterFailure, kUfoCount);
            int length = int(c.typed ? c.typed->size() : c.shown.size());
            EXPECT_EQ(selection, std::make_pair(0, length));
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(v.UfoCount, c.storedCount) << "Cancel leaves the value untouched";
        } else {
            EXPECT_TRUE(Script::Messages().empty());
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(v.UfoCount, c.storedAfterOk);
        }
    }
}

TEST_F(SettingsDialog, StarsAboveTheRangeShowAtTheRightEndAndStoreAsTheMaximum) {
    SettingsValues v = Defaults();
    v.Stars = 5000;
    int shownPos = -1;
    {
        Script script;
        script.Then([&] {
            shownPos = SliderPos();
            Click(IDOK);
        });
        ASSERT_EQ(RunSettingsDialogModal(nullptr, v), IDOK);
    }
    EXPECT_EQ(shownPos, 1000);
    EXPECT_EQ(v.Stars, 1000);
}

TEST_F(SettingsDialog, DesktopDisablesTheStarControlsAndStarfieldEnablesThem) {
    SettingsValues v = Defaults();
    v.Background = 0;
    v.Stars = 300;
    auto starControlsEnabled = [] {
        bool a = IsWindowEnabled(Item(kSlider)), b = IsWindowEnabled(Item(kNone)),
             c = IsWindowEnabled(Item(kLots));
        EXPECT_TRUE(a == b && b == c) << "the slider and its two labels go together";
        return a;
    };
    bool atStart = true, afterStarfield = false, afterDesktop = true;
    {
        Script script;
        script
            .Then([&] {
                atStart = starControlsEnabled();
                Click(kStarfield);
            })
            .Then([&] {
                afterStarfield = starControlsEnabled();
                Click(kDesktop);
            })
            .Then([&] {
                afterDesktop = starControlsEnabled();
                Click(IDOK);
            });
        ASSERT_EQ(RunSettingsDialogModal(nullptr, v), IDOK);
    }
    EXPECT_FALSE(atStart);
    EXPECT_TRUE(afterStarfield);
    EXPECT_FALSE(afterDesktop);
    EXPECT_EQ(v.Background, 0);
    EXPECT_EQ(v.Stars, 300) << "the disabled slider keeps its position and is stored";
}

TEST_F(SettingsDialog, UnknownRadioValuesShowNoSelectionAndStoreMinusOne) {
    SettingsValues v = Defaults();
    v.Background = 7;
    v.Movement = 9;
    v.Type3 = 5;
    v.Type4 = -1;
    v.Type2 = 2;
    bool anyChecked = true, sliderEnabled = false;
    {
        Script script;
        script.Then([&] {
            anyChecked = Checked(kDesktop) || Checked(kStarfield) || Checked(kBounce) ||
                         Checked(kWrap) || Checked(kType3) || Checked(kType4);
            sliderEnabled = IsWindowEnabled(Item(kSlider));
            Click(IDOK);
        });
        ASSERT_EQ(RunSettingsDialogModal(nullptr, v), IDOK);
    }
    EXPECT_FALSE(anyChecked);
    EXPECT_TRUE(sliderEnabled);
    EXPECT_EQ(v.Background, -1);
    EXPECT_EQ(v.Movement, -1);
    EXPECT_EQ(v.Type3, 0);
    EXPECT_EQ(v.Type4, 0);
    EXPECT_NE(v.Type2, 0) << "2 lies inside the check exchange's range: shown, not reset";
}

TEST_F(SettingsDialog, PickingARadioOfAnUnknownGroupStoresItsIndex) {
    SettingsValues v = Defaults();
    v.Movement = 9;
    {
        Script script;
        script.Then([&] { Click(kWrap); }).Then([&] { Click(IDOK); });
        ASSERT_EQ(RunSettingsDialogModal(nullptr, v), IDOK);
    }
    EXPECT_EQ(v.Movement, 1);
}

TEST_F(SettingsDialog, TabVisitsTheTabStopsInTemplateOrderAndShiftTabGoesBack) {
    SettingsValues v = Defaults();  // Starfield and Bounce are the checked radios
    std::vector<int> forward, backward;
    std::pair<int, int> editSelection{-1, -1};
    {
        Script script;
        script.Then([&] { forward.push_back(FocusId()); });
        for (int i = 0; i < 11; ++i) {
            script.Then([&] { Key(VK_TAB); }).Then([&] {
                forward.push_back(FocusId());
                if (FocusId() == kUfoCount) editSelection = Selection(Item(kUfoCount));
            });
        }
        for (int i = 0; i < 3; ++i) {
            script.Then([&] { Key(VK_TAB, 0, backend::kModShift); }).Then([&] {
                backward.push_back(FocusId());
            });
        }
        script.Then([&] { Click(IDCANCEL); });
        RunSettingsDialogModal(nullptr, v);
    }
    const std::vector<int> expected = {kType2,  kType1, kType3, kUfoCount, kStarfield, kSlider,
                                       kBounce, kAbout, IDOK,   IDCANCEL,  kType4,     kType2};
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, (std::vector<int>{kType4, IDCANCEL, IDOK}));
    EXPECT_EQ(editSelection, std::make_pair(0, 1)) << "the count's text is selected on arrival";
}

TEST_F(SettingsDialog, TheDefaultFrameFollowsTheFocusedPushButton) {
    SettingsValues v = Defaults();
    // Which of About, OK and Cancel wears the default frame, at each step.
    auto wearers = [] {
        std::vector<int> ids;
        for (int id : {kAbout, IDOK, IDCANCEL})
            if ((GetWindowLong(Item(id), GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON) ids.push_back(id);
        return ids;
    };
    std::vector<std::vector<int>> seen;
    {
        Script script;
        script.Then([&] { seen.push_back(wearers()); });  // on a check box: OK, the default
        for (int i = 0; i < 10; ++i)
            script.Then([&] { Key(VK_TAB); }).Then([&] { seen.push_back(wearers()); });
        script.Then([&] { Click(IDCANCEL); });
        RunSettingsDialogModal(nullptr, v);
    }
    // Focus after each Tab: Tarrowind, Pellimark, count, Starfield, slider, Bounce, About, OK,
    // Cancel, Mars Attacks!.
    const std::vector<std::vector<int>> expected = {{IDOK}, {IDOK},     {IDOK}, {IDOK},
                                                    {IDOK}, {IDOK},     {IDOK}, {kAbout},
                                                    {IDOK}, {IDCANCEL}, {IDOK}};
    EXPECT_EQ(seen, expected);
}

TEST_F(SettingsDialog, ArrowKeysMoveTheSliderByFiftyAndPageKeysByAHundred) {
    SettingsValues v = Defaults();
    v.Stars = 500;
    std::vector<int> positions;
    {
        Script script;
        script.Then([&] { SetFocus(Item(kSlider)); });
        for (unsigned key : {VK_RIGHT, VK_LEFT, VK_LEFT, VK_NEXT, VK_PRIOR, VK_PRIOR}) {
            script.Then([key] { Key(key); }).Then([&] { positions.push_back(SliderPos()); });
        }
        script.Then([&] { Click(IDOK); });
        ASSERT_EQ(RunSettingsDialogModal(nullptr, v), IDOK);
    }
    ASSERT_EQ(positions.size(), 6u);
    int previous = 500;
    const int steps[] = {50, 50, 50, 100, 100, 100};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(std::abs(positions[i] - previous), steps[i]) << "key " << i;
        previous = positions[i];
    }
    EXPECT_EQ(positions[0] - 500, -(positions[1] - positions[0])) << "right and left are opposite";
    EXPECT_EQ(v.Stars, positions.back());
}

TEST_F(SettingsDialog, MnemonicsWorkWithAltAndWithoutItOutsideTheEdit) {
    SettingsValues v = Defaults();
    bool wrapAfterAlt = false, bounceAfterPlain = false, type3Toggled = false;
    std::string editText;
    {
        Script script;
        script.Then([&] { Alt('w'); })
            .Then([&] {
                wrapAfterAlt = Checked(kWrap) && !Checked(kBounce);
                Type("b");
            })
            .Then([&] {
                bounceAfterPlain = Checked(kBounce);
                Type("k");
            })
            .Then([&] {
                type3Toggled = Checked(kType3) && FocusId() == kType3;
                Key(VK_TAB);  // onto the count, whose text is selected
            })
            .Then([&] { Type("b3"); })
            .Then([&] {
                editText = Text(Item(kUfoCount));
                Click(IDCANCEL);
            });
        RunSettingsDialogModal(nullptr, v);
    }
    EXPECT_TRUE(wrapAfterAlt);
    EXPECT_TRUE(bounceAfterPlain);
    EXPECT_TRUE(type3Toggled);
    EXPECT_EQ(editText, "b3") << "letters typed into the edit are text, not mnemonics";
}

TEST_F(SettingsDialog, EnterIsOkFromTheEditAndEscapeAndTheCloseBoxAreCancel) {
    struct Case {
        const char* name;
        std::function<void()> finish;
        int result;
    };
    const Case cases[] = {
        {"Enter in the edit",
         [] {
             SetFocus(Item(kUfoCount));
             Key(VK_RETURN);
         },
         IDOK},
        {"Escape", [] { Key(VK_ESCAPE); }, IDCANCEL},
        {"close box",
         [] {
             backend::Event ev;
             ev.type = backend::EventType::CloseRequest;
             ev.window = backend::Headless()->ActiveWindow();
             backend::Headless()->PushEvent(ev);
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsValues v = Defaults();
        Script script;
        script.Then([&] { SetWindowText(Item(kUfoCount), "12"); }).Then(c.finish);
        EXPECT_EQ(RunSettingsDialogModal(nullptr, v), c.result);
        EXPECT_EQ(v.UfoCount, c.result == IDOK ? 12 : 1);
    }
}

TEST_F(SettingsDialog, AboutOpensOverTheDialogAndLeavesItIntact) {
    SettingsValues v = Defaults();
    HWND settings = nullptr, about = nullptr;
    bool settingsDisabled = false, enabledAgain = false;
    std::string aboutTitle, countAfter;
    int focusAfter = 0;
    {
        Script script;
        script
            .Then([&] {
                settings = GetActiveWindow();
                SetWindowText(Item(kUfoCount), "23");
                Click(kType4);
                SetFocus(Item(kAbout));
                Key(VK_RETURN);  // Enter on a push button presses that button
            })
            .Then([&] {
                about = GetActiveWindow();
                aboutTitle = Text(about);
                settingsDisabled = !IsWindowEnabled(settings);
                Key(VK_ESCAPE);
            })
            .Then([&] {
                enabledAgain = GetActiveWindow() == settings && IsWindowEnabled(settings);
                countAfter = Text(Item(kUfoCount));
                focusAfter = FocusId();
            })
            .Then([&] { Alt('a'); })
            .Then([&] { Key(VK_RETURN); })  // the about box's OK
            .Then([&] { Click(IDOK); });
        ASSERT_EQ(RunSettingsDialogModal(nullptr, v), IDOK);
    }
    EXPECT_NE(about, settings);
    EXPECT_EQ(aboutTitle, "About Saver");
    EXPECT_EQ(GetWindow(about, GW_OWNER), nullptr) << "the about box is gone";
    EXPECT_TRUE(settingsDisabled);
    EXPECT_TRUE(enabledAgain);
    EXPECT_EQ(countAfter, "23");
    EXPECT_EQ(focusAfter, kAbout) << "the focus comes back to where it was";
    EXPECT_EQ(v.UfoCount, 23);
    EXPECT_EQ(v.Type4, 1);
}

}  // namespace
