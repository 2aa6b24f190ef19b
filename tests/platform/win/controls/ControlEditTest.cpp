// Single-line edits: typing, selection by keyboard and mouse, deletion, EM_SETSEL / EM_GETSEL,
// the window text, scrolling that keeps the caret in view, and disabled fields.
#include <gtest/gtest.h>

#include "tests/platform/win/controls/ControlTestFixture.h"

namespace {

using control_test::ControlTest;
using control_test::Received;
using Sel = std::pair<DWORD, DWORD>;

class ControlEdit : public ControlTest {
protected:
    HWND MakeEdit(const char* text = "", DWORD style = WS_BORDER | ES_AUTOHSCROLL,
                  int width = 120) {
        HWND edit = Child(WC_EDIT, text, style | WS_TABSTOP, 10, 10, width, 22, 1003);
        SetFocus(edit);
        return edit;
    }
    int Changes() {
        int n = 0;
        for (const auto& r : Received())
            n += r.message == WM_COMMAND && r.code == EN_CHANGE ? 1 : 0;
        return n;
    }
    // The columns of the field where a caret-like bar runs down the text's whole height.
    std::vector<int> CaretColumns(HWND edit, int width) {
        TEXTMETRIC tm{};
        HDC hdc = GetDC(edit);
        GetTextMetrics(hdc, &tm);
        ReleaseDC(edit, hdc);
        int top = 2 + (18 - tm.tmHeight) / 2;
        std::vector<int> columns;
        for (int x = 2; x < width - 2; ++x) {
            bool full = true;
            for (int y = top; y < top + tm.tmHeight && full; ++y)
                full = Shown(edit, x, y) == control_test::kBlack;
            if (full) columns.push_back(x);
        }
        return columns;
    }
};

TEST_F(ControlEdit, TypingInsertsAnyCharacterAndReplacesTheSelection) {
    HWND edit = MakeEdit();
    Type(edit, "12x -");
    EXPECT_EQ(Text(edit), "12x -") << "no digit filter";
    EXPECT_EQ(Selection(edit), Sel(5, 5));
    EXPECT_EQ(Changes(), 5);
    SendMessage(edit, WM_CHAR, 0xE9, 0);  // é
    EXPECT_EQ(Text(edit), "12x -\xC3\xA9");
    for (WPARAM control : {WPARAM(8), WPARAM('\t'), WPARAM('\r'), WPARAM(27), WPARAM(0x7F)})
        SendMessage(edit, WM_CHAR, control, 0);
    EXPECT_EQ(Text(edit), "12x -\xC3\xA9") << "control characters insert nothing";
    EXPECT_EQ(Changes(), 6);

    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Selection(edit), Sel(0, 7));
    Type(edit, "7");
    EXPECT_EQ(Text(edit), "7");
    EXPECT_EQ(GetWindowTextLength(edit), 1);
}

TEST_F(ControlEdit, BackspaceAndDeleteRemoveACharacterOrTheSelection) {
    HWND edit = MakeEdit();
    Type(edit, "hello");
    Key(edit, VK_BACK);
    EXPECT_EQ(Text(edit), "hell");
    Key(edit, VK_HOME);
    Key(edit, VK_DELETE);
    EXPECT_EQ(Text(edit), "ell");
    Key(edit, VK_BACK);
    EXPECT_EQ(Text(edit), "ell") << "nothing before the caret";
    Key(edit, VK_END);
    Key(edit, VK_DELETE);
    EXPECT_EQ(Text(edit), "ell") << "nothing after the caret";
    SendMessage(edit, EM_SETSEL, 1, 3);
    Key(edit, VK_DELETE);
    EXPECT_EQ(Text(edit), "e");
    SetWindowText(edit, "\xC3\xA9t\xC3\xA9");  // été
    Key(edit, VK_END);
    Key(edit, VK_BACK);
    EXPECT_EQ(Text(edit), "\xC3\xA9t") << "a whole character goes";
    Key(edit, VK_LEFT);
    Key(edit, VK_LEFT);
    EXPECT_EQ(Selection(edit), Sel(0, 0)) << "the caret steps over whole characters";
    EXPECT_EQ(Changes(), 9) << "five typed, four deletions";
}

TEST_F(ControlEdit, ShiftedKeysSelectAndPlainArrowsCollapse) {
    HWND edit = MakeEdit();
    Type(edit, "abcd");
    PushKey(VK_LEFT, 0, backend::kModShift);
    PushKey(VK_LEFT, 0, backend::kModShift);
    test_support::PumpMessages();
    EXPECT_EQ(Selection(edit), Sel(2, 4));
    PushKey(VK_HOME, 0, backend::kModShift);
    test_support::PumpMessages();
    EXPECT_EQ(Selection(edit), Sel(0, 4));
    PushKey(VK_RIGHT);
    test_support::PumpMessages();
    EXPECT_EQ(Selection(edit), Sel(4, 4)) << "Right without Shift ends at the selection's end";
    PushKey(VK_LEFT, 0, backend::kModShift);
    PushKey('Z', U'Z', backend::kModShift);
    test_support::PumpMessages();
    EXPECT_EQ(Text(edit), "abcZ") << "typing through the backend replaces the selection";
    PushKey(VK_LEFT, 0, backend::kModShift);
    test_support::PumpMessages();
    PushKey(VK_LEFT, 0, 0);
    test_support::PumpMessages();
    EXPECT_EQ(Selection(edit), Sel(3, 3)) << "Left without Shift ends at the selection's start";
    EXPECT_EQ(Text(edit), "abcZ");
}

TEST_F(ControlEdit, SetSelClampsAndOrdersItsEnds) {
    HWND edit = MakeEdit("Orvandel");
    struct Case {
        WPARAM start;
        LPARAM end;
        Sel expected;
    };
    const Case cases[] = {
        {0, -1, {0, 8}},    {2, 5, {2, 5}},          {5, 2, {2, 5}}, {3, 100, {3, 8}},
        {100, 200, {8, 8}}, {WPARAM(-1), 0, {8, 8}},  // -1 only removes the selection; the caret
                                                      // stays at 8
    };
    for (const Case& c : cases) {
        SendMessage(edit, EM_SETSEL, c.start, c.end);
        EXPECT_EQ(Selection(edit), c.expected) << c.start << ", " << c.end;
    }
    LRESULT packed = SendMessage(edit, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(WPARAM(packed)), 8);
    EXPECT_EQ(HIWORD(WPARAM(packed)), 8);
}

TEST_F(ControlEdit, WindowTextIsKeptAndSettingItIsNoUserEdit) {
    HWND edit = MakeEdit("10");
    EXPECT_EQ(Text(edit), "10") << "the creation text";
    SetWindowText(edit, "41");
    EXPECT_EQ(Text(edit), "41");
    EXPECT_EQ(GetWindowTextLength(edit), 2);
    EXPECT_EQ(Selection(edit), Sel(0, 0));
    EXPECT_EQ(Changes(), 0);
    char small[2];
    EXPECT_EQ(GetWindowText(edit, small, sizeof small), 1);
    EXPECT_STREQ(small, "4");
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(ControlEdit, MouseDragSelectsAndAClickPlacesTheCaret) {
    HWND edit = MakeEdit("0123456789");
    SetFocus(nullptr);
    SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, At(1, 10));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), Sel(0, 0));
    SendMessage(edit, WM_MOUSEMOVE, MK_LBUTTON, At(115, 10));
    SendMessage(edit, WM_LBUTTONUP, 0, At(115, 10));
    EXPECT_EQ(Selection(edit), Sel(0, 10));
    EXPECT_EQ(GetCapture(), nullptr);
    SendMessage(edit, WM_MOUSEMOVE, 0, At(30, 10));
    EXPECT_EQ(Selection(edit), Sel(0, 10)) << "moving without the button selects nothing";
    SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, At(118, 10));
    SendMessage(edit, WM_LBUTTONUP, 0, At(118, 10));
    EXPECT_EQ(Selection(edit), Sel(10, 10));
    SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, At(1, 10));
    SendMessage(edit, WM_LBUTTONUP, 0, At(1, 10));
    EXPECT_EQ(Selection(edit), Sel(0, 10)) << "Shift-click extends";
}

TEST_F(ControlEdit, AutoScrollKeepsTheCaretInViewAndAFixedFieldRefusesOverflow) {
    HWND scrolling = MakeEdit("", WS_BORDER | ES_AUTOHSCROLL, 40);
    const std::string longText = "1234567890123456789012345";
    Type(scrolling, longText);
    EXPECT_EQ(Text(scrolling), longText);
    std::vector<int> atEnd = CaretColumns(scrolling, 40);
    ASSERT_EQ(atEnd.size(), 1u) << "the caret is shown at the end of the long text";
    EXPECT_GE(atEnd[0], 30) << "at the field's right";
    Key(scrolling, VK_HOME);
    std::vector<int> atStart = CaretColumns(scrolling, 40);
    ASSERT_EQ(atStart.size(), 1u);
    EXPECT_LE(atStart[0], 4) << "scrolled back to the start";

    HWND fixed = Child(WC_EDIT, "", WS_BORDER, 10, 50, 40, 22, 9);
    SetFocus(fixed);
    Type(fixed, longText);
    EXPECT_GT(Text(fixed).size(), 2u);
    EXPECT_LT(Text(fixed).size(), longText.size())
        << "a field without ES_AUTOHSCROLL keeps what fits";
}

TEST_F(ControlEdit, SelectionIsWhiteOnDarkBlueWhileFocused) {
    HWND edit = MakeEdit("WWWW");
    RECT field{3, 3, 117, 19};
    EXPECT_FALSE(AnyShown(edit, field, control_test::kSelection));
    EXPECT_EQ(Shown(edit, 60, 10), control_test::kWhite) << "white field";
    EXPECT_EQ(Shown(edit, 0, 0), control_test::kShadow) << "sunken edge";
    EXPECT_EQ(Shown(edit, 1, 1), control_test::kBlack);
    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_TRUE(AnyShown(edit, field, control_test::kSelection));
    EXPECT_TRUE(AnyShown(edit, RECT{3, 3, 30, 19}, control_test::kWhite)) << "white text";
    SetFocus(nullptr);
    EXPECT_FALSE(AnyShown(edit, field, control_test::kSelection)) << "hidden without the focus";
}

TEST_F(ControlEdit, DisabledFieldIgnoresInputAndShowsTheFace) {
    HWND edit = MakeEdit("5");
    EnableWindow(edit, FALSE);
    Type(edit, "9");
    Key(edit, VK_BACK);
    Key(edit, VK_HOME);
    SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 10));
    SendMessage(edit, WM_LBUTTONUP, 0, At(60, 10));
    EXPECT_EQ(Text(edit), "5");
    EXPECT_EQ(Changes(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Shown(edit, 60, 10), control_test::kFace);
    EXPECT_FALSE(AnyShown(edit, RECT{3, 3, 30, 19}, control_test::kBlack)) << "grey text, no caret";
}

}  // namespace
