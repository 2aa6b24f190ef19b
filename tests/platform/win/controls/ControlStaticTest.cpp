// Statics: aligned text with or without mnemonic prefixes, the disabled look, the black frame
// that leaves its inside alone, and that a static never takes the focus.
#include <gtest/gtest.h>

#include "tests/platform/win/controls/ControlTestFixture.h"

namespace {

using control_test::ControlTest;

class ControlStatic : public ControlTest {
protected:
    // The first and last columns holding dark text pixels.
    std::pair<int, int> InkColumns(HWND hwnd, int width, int height) {
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                std::uint32_t p = Shown(hwnd, x, y);
                if ((p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
            }
        }
        return {first, last};
    }
};

TEST_F(ControlStatic, TextIsAlignedByItsStyle) {
    HWND left = Child(WC_STATIC, "None", SS_LEFT, 10, 10, 120, 16, 1015);
    HWND centre = Child(WC_STATIC, "None", SS_CENTER, 10, 30, 120, 16, 1);
    HWND right = Child(WC_STATIC, "None", SS_RIGHT, 10, 50, 120, 16, 2);
    auto l = InkColumns(left, 120, 16);
    auto c = InkColumns(centre, 120, 16);
    auto r = InkColumns(right, 120, 16);
    ASSERT_GE(l.first, 0);
    EXPECT_LE(l.first, 2);
    EXPECT_NEAR(c.first, 119 - c.second, 2) << "equal margins";
    EXPECT_GE(r.second, 116);
    EXPECT_EQ(l.second - l.first, c.second - c.first);
    EXPECT_EQ(Shown(left, 119, 8), control_test::kFace) << "the face behind the text";
}

TEST_F(ControlStatic, PrefixesAreUnderlinedUnlessNoPrefix) {
    HWND mnemonic = Child(WC_STATIC, "&Number", SS_LEFT, 10, 10, 120, 16, 1);
    HWND literal = Child(WC_STATIC, "&Number", SS_LEFT | SS_NOPREFIX, 10, 30, 120, 16, 2);
    HWND plain = Child(WC_STATIC, "Number", SS_LEFT, 10, 50, 120, 16, 3);
    EXPECT_EQ(InkColumns(mnemonic, 120, 16).second, InkColumns(plain, 120, 16).second)
        << "'&' is not drawn";
    EXPECT_GT(InkColumns(literal, 120, 16).second, InkColumns(plain, 120, 16).second)
        << "with SS_NOPREFIX the '&' shows";
    // The underline adds ink below the plain text.
    bool differs = false;
    for (int y = 0; y < 16 && !differs; ++y)
        for (int x = 0; x < 20 && !differs; ++x)
            differs = Shown(mnemonic, x, y) != Shown(plain, x, y);
    EXPECT_TRUE(differs) << "the N is underlined";
}

TEST_F(ControlStatic, DisabledTextIsEngraved) {
    HWND label = Child(WC_STATIC, "Lots", SS_LEFT | WS_DISABLED, 10, 10, 60, 16, 1016);
    RECT all{0, 0, 60, 16};
    EXPECT_FALSE(AnyShown(label, all, control_test::kBlack));
    EXPECT_TRUE(AnyShown(label, all, control_test::kShadow));
    EXPECT_TRUE(AnyShown(label, all, control_test::kWhite));
    EnableWindow(label, TRUE);
    EXPECT_TRUE(AnyShown(label, all, control_test::kBlack));
}

TEST_F(ControlStatic, BlackFrameOutlinesAndLeavesItsInside) {
    HWND frame = Child(WC_STATIC, "", SS_BLACKFRAME, 20, 20, 47, 32, 1008);
    EXPECT_EQ(Shown(frame, 0, 0), control_test::kBlack);
    EXPECT_EQ(Shown(frame, 46, 31), control_test::kBlack);
    EXPECT_EQ(Shown(frame, 46, 0), control_test::kBlack);
    EXPECT_EQ(Shown(frame, 0, 31), control_test::kBlack);
    // A picture drawn inside (as the dialog does) survives the frame's repainting.
    HDC hdc = GetDC(frame);
    HBRUSH picture = CreateSolidBrush(RGB(200, 0, 200));
    RECT inside{1, 1, 46, 31};
    FillRect(hdc, &inside, picture);
    ReleaseDC(frame, hdc);
    DeleteObject(picture);
    InvalidateRect(frame, nullptr, FALSE);
    EXPECT_EQ(Shown(frame, 20, 15), 0xC800C8u);
    EXPECT_EQ(Shown(frame, 1, 1), 0xC800C8u);
    EXPECT_EQ(Shown(frame, 0, 15), control_test::kBlack);
}

TEST_F(ControlStatic, NeverTakesTheFocus) {
    HWND label = Child(WC_STATIC, "&Number of UFOs:", SS_LEFT | WS_GROUP, 10, 10, 100, 16, -1);
    EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    PushButton(backend::EventType::ButtonDown, 15, 15);
    PushButton(backend::EventType::ButtonUp, 15, 15);
    test_support::PumpMessages();
    EXPECT_NE(GetFocus(), label);
    EXPECT_TRUE(control_test::Received().empty());
}

}  // namespace
