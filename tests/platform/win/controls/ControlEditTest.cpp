// Single-line edits: typing, selection by keyboard and mouse, deletion, EM_SETSEL / EM_GETSEL,
// the window text, scrolling that keeps the caret in view, the text limit, drawing after edits
// anywhere in the text, and disabled fields.
#include <gtest/gtest.h>

#include <algorithm>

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
    static int Notified(WORD code) {
        int n = 0;
        for (const auto& r : Received()) n += r.message == WM_COMMAND && r.code == code ? 1 : 0;
        return n;
    }
    static int Changes() { return Notified(EN_CHANGE); }
    // The field's client area as the screen shows it.
    std::vector<std::uint32_t> Pixels(HWND edit) {
        RECT client;
        GetClientRect(edit, &client);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) pixels.push_back(Shown(edit, x, y));
        return pixels;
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
    EXPECT_EQ(Notified(EN_MAXTEXT), int(longText.size() - Text(fixed).size()))
        << "each refused character is told";
}

TEST_F(ControlEdit, TypingStopsAtTheTextLimitAndSettingTheTextDoesNot) {
    HWND edit = MakeEdit();
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 32'767) << "the default";
    const std::string nearly(32'766, 'i');
    SetWindowText(edit, nearly.c_str());
    SendMessage(edit, EM_SETSEL, nearly.size(), LPARAM(nearly.size()));
    Type(edit, "ab");
    EXPECT_EQ(GetWindowTextLength(edit), 32'767);
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(Notified(EN_MAXTEXT), 1) << "the refused character is told";

    SendMessage(edit, EM_SETLIMITTEXT, 6, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 6);
    SetWindowText(edit, "");
    Type(edit, "abcdefgh");
    EXPECT_EQ(Text(edit), "abcdef");
    Key(edit, VK_BACK);
    SendMessage(edit, WM_CHAR, 0xE9, 0);  // é is two bytes: it does not fit in one
    EXPECT_EQ(Text(edit), "abcde") << "a character is never split";
    Type(edit, "f");
    SendMessage(edit, EM_SETSEL, 1, 2);
    Type(edit, "X");
    EXPECT_EQ(Text(edit), "aXcdef") << "replacing the selection keeps within the limit";

    // Text set by the program may pass the limit: it is kept whole and can be edited down.
    SetWindowText(edit, "0123456789");
    EXPECT_EQ(Text(edit), "0123456789");
    SendMessage(edit, EM_SETSEL, 10, 10);
    Type(edit, "x");
    EXPECT_EQ(Text(edit), "0123456789");
    for (int i = 0; i < 5; ++i) Key(edit, VK_BACK);
    Type(edit, "xyz");
    EXPECT_EQ(Text(edit), "01234x");

    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE) << "0 is the largest";
}

// The field keeps where each character is drawn and mends that at each edit: after edits
// anywhere in the text, it must show, and hit-test, exactly as a field given the final text.
TEST_F(ControlEdit, AfterEditsAnywhereTheFieldIsDrawnAsItsTextAfresh) {
    struct Step {
        DWORD start, end;   // the selection the step works on
        const char* typed;  // typed over the selection, or
        UINT key;           // this key pressed (0: none)
    };
    struct Case {
        const char* name;
        std::string start;
        std::vector<Step> steps;
        DWORD caret;  // where both fields' carets go at the end
    };
    const std::string longText =
        "The quick brown fox jumps over the lazy dog; WWWW iiii mmmm 0123456789 the end";
    const Case cases[] = {
        {"TypedAtTheEnd",
         "",
         {{0, 0,
           "Wiiide \xC3\xA9t\xC3\xA9 \xE2\x82\xAC"
           "5",
           0}},
         4},
        {"WideAndNarrowInTheMiddle",
         "iiiiiiii",
         {{4, 4, "WWW", 0}, {2, 2, "m", 0}, {9, 9, "\xC3\xA9", 0}, {1, 1, nullptr, VK_DELETE}},
         7},
        {"SelectionsReplacedAndDeleted",
         longText,
         {{4, 9, "W", 0}, {10, 30, nullptr, VK_BACK}, {0, 3, "iii", 0}, {20, 20, "WW", 0}},
         40},
        {"ScrolledFarRight", longText, {{78, 78, "WWWWWW", 0}, {30, 30, "ii", 0}}, 86},
        {"NotWellFormed",
         "\x80\x80"
         "ab\xE2\x82",
         {{0, 0, "x", 0}, {3, 3, "W", 0}, {9, 9, "y", 0}},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edited = MakeEdit(c.start.c_str());
        for (const Step& step : c.steps) {
            SendMessage(edited, EM_SETSEL, step.start, LPARAM(step.end));
            if (step.typed) {
                std::string typed = step.typed;
                // Typed as characters, each as one WM_CHAR.
                for (std::size_t i = 0; i < typed.size();) {
                    const unsigned char lead = static_cast<unsigned char>(typed[i]);
                    const std::size_t length = lead < 0x80   ? 1
                                               : lead < 0xE0 ? 2
                                               : lead < 0xF0 ? 3
                                                             : 4;
                    char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
                    for (std::size_t k = 1; k < length; ++k)
                        cp = (cp << 6) | (static_cast<unsigned char>(typed[i + k]) & 0x3F);
                    SendMessage(edited, WM_CHAR, WPARAM(cp), 0);
                    i += length;
                }
            } else {
                Key(edited, step.key);
            }
        }
        const std::string text = Text(edited);
        HWND fresh = Child(WC_EDIT, text.c_str(), WS_BORDER | ES_AUTOHSCROLL, 10, 50, 120, 22, 2);
        for (HWND field : {edited, fresh}) {
            SendMessage(field, EM_SETSEL, 0, 0);
            SendMessage(field, EM_SETSEL, c.caret, LPARAM(c.caret));
        }
        SetFocus(edited);
        const std::vector<std::uint32_t> editedPixels = Pixels(edited);
        SetFocus(fresh);
        const std::vector<std::uint32_t> freshPixels = Pixels(fresh);
        ASSERT_EQ(freshPixels.size(), editedPixels.size());
        const auto differ =
            std::mismatch(freshPixels.begin(), freshPixels.end(), editedPixels.begin());
        EXPECT_TRUE(differ.first == freshPixels.end())
            << "first differing pixel at " << (differ.first - freshPixels.begin()) % 120 << ", "
            << (differ.first - freshPixels.begin()) / 120 << " of \"" << text << "\"";
        for (int x = 0; x < 120; x += 3) {
            for (HWND field : {edited, fresh}) {
                SendMessage(field, WM_LBUTTONDOWN, MK_LBUTTON, At(x, 10));
                SendMessage(field, WM_LBUTTONUP, 0, At(x, 10));
            }
            EXPECT_EQ(Selection(edited), Selection(fresh)) << "a click at " << x;
        }
        DestroyWindow(edited);
        DestroyWindow(fresh);
    }
}

// What a reference window draws: the whole text, in the field's colours, from `x` in `clip`.
struct WholeText {
    std::string text;
    int x = 0, y = 0;
    RECT clip{};
};
WholeText g_wholeText;

LRESULT WholeTextProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    ExtTextOut(dc, g_wholeText.x, g_wholeText.y, ETO_CLIPPED, &g_wholeText.clip,
               g_wholeText.text.c_str(), int(g_wholeText.text.size()), nullptr);
    EndPaint(hwnd, &ps);
    return 0;
}

// A field scrolled to the end of a long text draws only what is in view: it must show exactly
// what drawing the whole text at the scrolled origin shows.
TEST_F(ControlEdit, ScrolledTextIsDrawnWhereTheWholeTextWouldBe) {
    const std::string text =
        "Scrolled: the quick brown fox jumps over the lazy dog, WWW iii mmm 0123456789 "
        "\xC3\xA9t\xC3\xA9";
    HWND edit = MakeEdit(text.c_str());
    SendMessage(edit, EM_SETSEL, text.size(), LPARAM(text.size()));
    SetFocus(nullptr);  // no caret

    // The field's text area and its text cell, as the field lays them out.
    const RECT area{3, 2, 117, 20};
    HDC dc = GetDC(edit);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SIZE extent{};
    GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &extent);
    ReleaseDC(edit, dc);
    const int visible = area.right - area.left - 1;
    ASSERT_GT(extent.cx, 2 * visible) << "the text is long enough to scroll";
    g_wholeText = {text, area.left - (extent.cx - visible),
                   area.top + (area.bottom - area.top - int(tm.tmHeight)) / 2, area};

    WNDCLASS wc{};
    wc.lpfnWndProc = &WholeTextProcedure;
    wc.lpszClassName = "EditTestWholeText";
    if (!GetClassInfo(nullptr, wc.lpszClassName, nullptr)) RegisterClass(&wc);
    HWND reference = Child(wc.lpszClassName, "", 0, 10, 100, 120, 22, 7);

    int differing = 0, dark = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t shown = Shown(edit, x, y);
            differing += shown != Shown(reference, x, y) ? 1 : 0;
            dark += shown == control_test::kBlack ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20) << "text is shown";
    EXPECT_EQ(differing, 0);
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
