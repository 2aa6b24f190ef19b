// Buttons: clicks by mouse, Space and BM_CLICK, check boxes and radio groups, the dialog codes,
// disabled buttons, and how they are drawn.
#include <gtest/gtest.h>

#include "tests/platform/win/controls/ControlTestFixture.h"

namespace {

using control_test::ControlTest;
using control_test::Received;

class ControlButton : public ControlTest {
protected:
    int Clicks(HWND from) {
        int n = 0;
        for (const auto& r : Received()) {
            if (r.message == WM_COMMAND && r.code == BN_CLICKED && r.from == from) ++n;
        }
        return n;
    }
    static LRESULT Check(HWND hwnd) { return SendMessage(hwnd, BM_GETCHECK, 0, 0); }
};

TEST_F(ControlButton, CheckBoxTogglesOnEveryKindOfClickAndTellsTheParent) {
    HWND box = Child(WC_BUTTON, "&Tarrowind", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 120, 16, 1006);
    Click(box);
    EXPECT_EQ(Check(box), BST_CHECKED);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].message, WM_COMMAND);
    EXPECT_EQ(Received()[0].id, 1006);
    EXPECT_EQ(Received()[0].code, BN_CLICKED);
    EXPECT_EQ(Received()[0].from, box);

    SendMessage(box, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(box), BST_UNCHECKED);
    SendMessage(box, WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ(Check(box), BST_UNCHECKED) << "Space clicks when it is released";
    SendMessage(box, WM_KEYUP, VK_SPACE, 1);
    EXPECT_EQ(Check(box), BST_CHECKED);
    EXPECT_EQ(Clicks(box), 3);

    // Pressing on it and releasing elsewhere is no click.
    SendMessage(box, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
    SendMessage(box, WM_MOUSEMOVE, MK_LBUTTON, At(300, 3));
    SendMessage(box, WM_LBUTTONUP, 0, At(300, 3));
    EXPECT_EQ(Check(box), BST_CHECKED);
    EXPECT_EQ(Clicks(box), 3);
    EXPECT_EQ(GetCapture(), nullptr);

    SendMessage(box, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(Check(box), BST_UNCHECKED);
    EXPECT_EQ(Clicks(box), 3) << "BM_SETCHECK is no user action";
}

TEST_F(ControlButton, ClickThroughTheBackendFocusesAndToggles) {
    HWND box = Child(WC_BUTTON, "Box", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 30, 100, 16, 7);
    PushButton(backend::EventType::ButtonDown, 25, 36);
    PushButton(backend::EventType::ButtonUp, 25, 36);
    test_support::PumpMessages();
    EXPECT_EQ(Check(box), BST_CHECKED);
    EXPECT_EQ(GetFocus(), box);
    PushKey(VK_SPACE, U' ');
    test_support::PumpMessages();
    EXPECT_EQ(Check(box), BST_UNCHECKED);
    EXPECT_EQ(Clicks(box), 2);
}

TEST_F(ControlButton, AutoRadioButtonsAreExclusiveWithinTheirGroupOnly) {
    // Two groups, each started by WS_GROUP; a check box inside the first is left alone.
    HWND desktop =
        Child(WC_BUTTON, "&Desktop", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 16, 1000);
    HWND starfield = Child(WC_BUTTON, "&Starfield", BS_AUTORADIOBUTTON, 10, 30, 80, 16, 1013);
    HWND box = Child(WC_BUTTON, "Box", BS_AUTOCHECKBOX, 10, 50, 80, 16, 5);
    HWND other = Child(WC_BUTTON, "Other", BS_AUTORADIOBUTTON, 10, 70, 80, 16, 6);
    HWND bounce = Child(WC_BUTTON, "&Bounce", BS_AUTORADIOBUTTON | WS_GROUP, 10, 90, 80, 16, 1017);
    HWND wrap = Child(WC_BUTTON, "&Wrap", BS_AUTORADIOBUTTON, 10, 110, 80, 16, 1018);

    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(bounce, BM_SETCHECK, BST_CHECKED, 0);
    Click(desktop);
    EXPECT_EQ(Check(desktop), BST_CHECKED);
    Click(starfield);
    EXPECT_EQ(Check(starfield), BST_CHECKED);
    EXPECT_EQ(Check(desktop), BST_UNCHECKED);
    Click(other);
    EXPECT_EQ(Check(starfield), BST_UNCHECKED) << "the group reaches past the check box";
    EXPECT_EQ(Check(box), BST_CHECKED) << "only radio buttons are unchecked";
    EXPECT_EQ(Check(bounce), BST_CHECKED) << "the next group is untouched";

    Click(wrap);
    EXPECT_EQ(Check(bounce), BST_UNCHECKED);
    EXPECT_EQ(Check(other), BST_CHECKED);
    Click(wrap);
    EXPECT_EQ(Check(wrap), BST_CHECKED) << "clicking a checked radio button keeps it checked";
    EXPECT_EQ(Clicks(wrap), 2);
}

TEST_F(ControlButton, ARadioButtonAfterTheGroupStartUnchecksItsFellowsBeforeAndAfter) {
    HWND edit = Child(WC_EDIT, "", WS_BORDER | WS_GROUP, 10, 10, 40, 20, 1003);
    HWND first = Child(WC_BUTTON, "1", BS_AUTORADIOBUTTON | WS_GROUP, 10, 40, 40, 16, 11);
    HWND second = Child(WC_BUTTON, "2", BS_AUTORADIOBUTTON, 10, 60, 40, 16, 12);
    HWND third = Child(WC_BUTTON, "3", BS_AUTORADIOBUTTON, 10, 80, 40, 16, 13);
    HWND slider = Child(TRACKBAR_CLASS, "", WS_GROUP, 10, 100, 100, 30, 14);
    (void)edit;
    (void)slider;
    SendMessage(first, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(third, BM_SETCHECK, BST_CHECKED, 0);
    Click(second);
    EXPECT_EQ(Check(first), BST_UNCHECKED);
    EXPECT_EQ(Check(second), BST_CHECKED);
    EXPECT_EQ(Check(third), BST_UNCHECKED);
}

TEST_F(ControlButton, DialogCodesFollowTheKindAndBmSetStyle) {
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        HWND b = Child(WC_BUTTON, "x", c.style, 0, 0, 50, 20, 1);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(b);
    }
    HWND ok = Child(WC_BUTTON, "OK", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 75, 23, IDOK);
    SendMessage(ok, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLong(ok, GWL_STYLE) & WS_TABSTOP) << "other style bits are kept";
    EXPECT_TRUE(IsWindowVisible(ok));
    SendMessage(ok, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

TEST_F(ControlButton, PushButtonsClickAndGroupBoxesNever) {
    HWND about = Child(WC_BUTTON, "&About...", BS_PUSHBUTTON, 10, 10, 75, 23, 1004);
    HWND group = Child(WC_BUTTON, "Movement", BS_GROUPBOX, 100, 10, 90, 60, -1);
    Click(about);
    Key(about, VK_SPACE);
    SendMessage(about, BM_CLICK, 0, 0);
    EXPECT_EQ(Clicks(about), 3);
    EXPECT_EQ(SendMessage(about, BM_GETCHECK, 0, 0), 0);
    Click(group);
    Key(group, VK_SPACE);
    SendMessage(group, BM_CLICK, 0, 0);
    EXPECT_EQ(Clicks(group), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlButton, DisabledButtonsIgnoreInput) {
    HWND box = Child(WC_BUTTON, "Box", BS_AUTOCHECKBOX | WS_DISABLED, 20, 30, 100, 16, 7);
    HWND push = Child(WC_BUTTON, "Push", BS_PUSHBUTTON | WS_DISABLED, 20, 60, 75, 23, 8);
    for (HWND b : {box, push}) {
        Click(b);
        Key(b, VK_SPACE);
        SendMessage(b, BM_CLICK, 0, 0);
    }
    PushButton(backend::EventType::ButtonDown, 25, 36);
    PushButton(backend::EventType::ButtonUp, 25, 36);
    test_support::PumpMessages();
    EXPECT_EQ(Check(box), BST_UNCHECKED);
    EXPECT_TRUE(Received().empty());
    EXPECT_NE(GetFocus(), box);

    // Disabling in the middle of a press cancels it.
    EnableWindow(push, TRUE);
    SendMessage(push, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_TRUE(SendMessage(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EnableWindow(push, FALSE);
    SendMessage(push, WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_FALSE(SendMessage(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(Clicks(push), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlButton, PushButtonsAreRaisedFramedWhenDefaultAndSunkWhileHeld) {
    HWND plain = Child(WC_BUTTON, "Cancel", BS_PUSHBUTTON, 10, 10, 75, 23, IDCANCEL);
    HWND def = Child(WC_BUTTON, "OK", BS_DEFPUSHBUTTON, 100, 10, 75, 23, IDOK);
    EXPECT_EQ(Shown(plain, 5, 5), control_test::kFace);
    EXPECT_EQ(Shown(plain, 0, 0), control_test::kWhite) << "lit top-left edge";
    EXPECT_EQ(Shown(plain, 74, 22), control_test::kBlack) << "dark bottom-right edge";
    EXPECT_EQ(Shown(plain, 73, 21), control_test::kShadow);
    EXPECT_EQ(Shown(def, 0, 0), control_test::kBlack) << "the default button's dark frame";
    EXPECT_EQ(Shown(def, 1, 1), control_test::kWhite);
    EXPECT_TRUE(AnyShown(plain, RECT{10, 4, 65, 19}, control_test::kBlack)) << "caption ink";

    SendMessage(plain, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(Shown(plain, 0, 0), control_test::kShadow) << "held down: a shadow outline";
    EXPECT_EQ(Shown(plain, 1, 1), control_test::kFace);
    SendMessage(plain, WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(Shown(plain, 0, 0), control_test::kWhite);
}

TEST_F(ControlButton, CheckMarkAndRadioDotShowTheState) {
    HWND box = Child(WC_BUTTON, "Box", BS_AUTOCHECKBOX, 10, 10, 100, 13, 1);
    HWND radio = Child(WC_BUTTON, "Radio", BS_AUTORADIOBUTTON | WS_GROUP, 10, 40, 100, 12, 2);
    // The box's centre is white inside a sunken edge; a check mark crosses it.
    EXPECT_EQ(Shown(box, 0, 0), control_test::kShadow);
    EXPECT_EQ(Shown(box, 12, 12), control_test::kWhite);
    EXPECT_EQ(Shown(box, 1, 1), control_test::kBlack);
    EXPECT_EQ(Shown(box, 6, 6), control_test::kWhite);
    EXPECT_EQ(Shown(radio, 5, 5), control_test::kWhite);
    Click(box);
    Click(radio);
    EXPECT_EQ(Shown(box, 6, 6), control_test::kBlack);
    EXPECT_EQ(Shown(box, 9, 3), control_test::kBlack);
    EXPECT_EQ(Shown(radio, 5, 5), control_test::kBlack);
    EXPECT_EQ(Shown(radio, 6, 6), control_test::kBlack);
    EXPECT_EQ(Shown(radio, 3, 3), control_test::kWhite);

    EnableWindow(box, FALSE);
    EXPECT_EQ(Shown(box, 6, 6), control_test::kShadow) << "a disabled mark is grey";
    EXPECT_EQ(Shown(box, 3, 9), control_test::kFace) << "on the face colour";
}

TEST_F(ControlButton, DisabledCaptionsAreEngravedAndFocusIsDotted) {
    HWND push = Child(WC_BUTTON, "Disabled", BS_PUSHBUTTON | WS_DISABLED, 10, 10, 75, 23, 1);
    RECT caption{6, 4, 69, 19};
    EXPECT_FALSE(AnyShown(push, caption, control_test::kBlack));
    EXPECT_TRUE(AnyShown(push, caption, control_test::kShadow));
    EXPECT_TRUE(AnyShown(push, caption, control_test::kWhite));

    HWND box = Child(WC_BUTTON, "Focus", BS_AUTOCHECKBOX, 10, 50, 100, 20, 2);
    // The focus rectangle runs one pixel around the caption's cell, which is centred in the box's
    // height: its top edge is the row above the cell, its bottom edge the row below it.
    HDC dc = GetDC(box);
    SIZE cell{};
    GetTextExtentPoint32(dc, "Focus", -1, &cell);
    ReleaseDC(box, dc);
    const int top = (20 - int(cell.cy)) / 2 - 1;
    const int bottom = top + int(cell.cy) + 1;
    RECT above{16, 0, 100, top + 1};
    RECT below{16, bottom, 100, bottom + 1};
    EXPECT_FALSE(AnyShown(box, above, control_test::kBlack));
    EXPECT_FALSE(AnyShown(box, below, control_test::kBlack));
    SetFocus(box);
    EXPECT_TRUE(AnyShown(box, above, control_test::kBlack));
    EXPECT_TRUE(AnyShown(box, below, control_test::kBlack));
    int dots = 0, row = -1;
    for (int y = 0; y <= bottom && row < 0; ++y) {
        if (Shown(box, 20, y) == control_test::kBlack || Shown(box, 21, y) == control_test::kBlack)
            row = y;
    }
    EXPECT_EQ(row, top);
    ASSERT_GE(row, 0);
    for (int x = 18; x < 40; ++x) dots += Shown(box, x, row) == control_test::kBlack ? 1 : 0;
    EXPECT_EQ(dots, 11) << "every other pixel";
    SetFocus(nullptr);
    EXPECT_FALSE(AnyShown(box, above, control_test::kBlack));
    EXPECT_FALSE(AnyShown(box, below, control_test::kBlack));
}

}  // namespace
