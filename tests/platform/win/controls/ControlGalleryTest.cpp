// Every kind of control, enabled and disabled, checked and focused, laid out like a settings
// dialog and written as a PPM picture (control-gallery.ppm in the build tree) for a person to
// judge the classic look; the test itself checks what the picture must show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "gfx/Display.h"
#include "tests/platform/win/controls/ControlTestFixture.h"

namespace {

using control_test::ControlTest;

constexpr int kWidth = 400, kHeight = 300;

class ControlGallery : public ControlTest {
protected:
    std::vector<std::uint32_t> Capture() {
        test_support::PumpMessages();
        std::vector<std::uint32_t> screen = m_screen.backend().Screenshot();
        std::vector<std::uint32_t> window;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) window.push_back(screen[std::size_t(y) * 640 + x]);
        return window;
    }
};

TEST_F(ControlGallery, AllControlsRenderedInTheClassicLook) {
    Child(WC_BUTTON, "Types of Craft", BS_GROUPBOX, 5, 5, 200, 200, -1);
    HWND velkor = Child(WC_BUTTON, "&Velkor Sports Model", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
                        15, 25, 130, 16, 1005);
    Child(WC_BUTTON, "&Tarrowind", BS_AUTOCHECKBOX | WS_TABSTOP, 15, 50, 100, 16, 1006);
    HWND disabledBox =
        Child(WC_BUTTON, "Pellimar&k", BS_AUTOCHECKBOX | WS_DISABLED, 15, 75, 100, 16, 1007);
    Child(WC_BUTTON, "&Mars Attacks!", BS_AUTOCHECKBOX | WS_DISABLED, 15, 100, 100, 16, 1011);
    Child(WC_STATIC, "", SS_BLACKFRAME, 150, 25, 47, 32, 1008);
    Child(WC_STATIC, "&Number of UFOs:", SS_LEFT | WS_GROUP, 15, 130, 100, 14, -1);
    HWND edit =
        Child(WC_EDIT, "12", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 120, 126, 40, 22, 1003);
    Child(WC_EDIT, "disabled", WS_BORDER | ES_AUTOHSCROLL | WS_DISABLED, 15, 160, 80, 22, 3);
    Child(WC_STATIC, "Orvandel V1.4", SS_CENTER | SS_NOPREFIX, 100, 165, 100, 14, -1);

    Child(WC_BUTTON, "Background", BS_GROUPBOX, 215, 5, 180, 130, -1);
    HWND desktop = Child(WC_BUTTON, "&Desktop", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 225, 25,
                         80, 16, 1000);
    Child(WC_BUTTON, "&Starfield", BS_AUTORADIOBUTTON, 225, 45, 80, 16, 1013);
    Child(WC_BUTTON, "Disabled", BS_AUTORADIOBUTTON | WS_DISABLED | WS_GROUP, 310, 25, 80, 16, 9);
    HWND stars =
        Child(TRACKBAR_CLASS, "", TBS_AUTOTICKS | WS_TABSTOP | WS_GROUP, 222, 65, 166, 32, 1014);
    Child(WC_STATIC, "None", SS_LEFT | WS_GROUP, 228, 100, 40, 14, 1015);
    Child(WC_STATIC, "Lots", SS_LEFT | WS_GROUP | WS_DISABLED, 360, 100, 30, 14, 1016);
    HWND off = Child(TRACKBAR_CLASS, "", TBS_AUTOTICKS | WS_DISABLED, 222, 140, 166, 32, 4);

    HWND about = Child(WC_BUTTON, "&About...", BS_PUSHBUTTON | WS_TABSTOP, 215, 190, 75, 23, 1004);
    Child(WC_BUTTON, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 215, 220, 75, 23, IDOK);
    Child(WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 300, 220, 75, 23, IDCANCEL);
    Child(WC_BUTTON, "Disabled", BS_PUSHBUTTON | WS_DISABLED, 300, 190, 75, 23, 5);
    HWND held = Child(WC_BUTTON, "Held", BS_PUSHBUTTON, 215, 250, 75, 23, 6);

    for (HWND bar : {stars, off}) {
        SendMessage(bar, TBM_SETRANGEMIN, FALSE, 0);
        SendMessage(bar, TBM_SETRANGEMAX, FALSE, 1000);
        SendMessage(bar, TBM_SETTICFREQ, 100, 0);
        SendMessage(bar, TBM_SETPOS, TRUE, 300);
    }
    SendMessage(velkor, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(disabledBox, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(desktop, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(held, BM_SETSTATE, TRUE, 0);

    // Three captures, each with the focus somewhere else, stacked into one picture.
    std::vector<std::uint32_t> picture;
    for (HWND focus : {velkor, edit, stars}) {
        SetFocus(focus);
        if (focus == edit) SendMessage(edit, EM_SETSEL, 0, -1);
        std::vector<std::uint32_t> shot = Capture();
        picture.insert(picture.end(), shot.begin(), shot.end());
    }
    SetFocus(about);
    std::vector<std::uint32_t> last = Capture();
    EXPECT_EQ(last[std::size_t(250) * kWidth + 215] & 0xFFFFFF, control_test::kShadow)
        << "the held button is drawn pressed in";

    // The face colour dominates, as in any dialog of this look.
    std::size_t face = 0;
    for (std::uint32_t p : last) face += (p & 0xFFFFFF) == control_test::kFace ? 1 : 0;
    EXPECT_GT(face, last.size() * 6 / 10);
    EXPECT_NE(std::find(picture.begin(), picture.end(), control_test::kSelection), picture.end())
        << "the edit's selection shows while it has the focus";

    const char* dir = std::getenv("ORVANDEL_TEST_BINARY_DIR");
    std::string path = std::string(dir ? dir : ".") + "/control-gallery.ppm";
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight * 3 << "\n255\n";
    for (std::uint32_t p : picture) {
        char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
    }
    EXPECT_TRUE(out.good()) << path;
}

// On the 8-bit display every system colour is one of the static colours, so nothing dithers.
class ControlGalleryAt8Bits : public ControlTest {
protected:
    void SetUp() override {
        gfx::Display::Reset(8);
        ControlTest::SetUp();
    }
    void TearDown() override {
        ControlTest::TearDown();
        gfx::Display::Reset(32);
    }
};

TEST_F(ControlGalleryAt8Bits, SystemColoursShowExactly) {
    HWND ok = Child(WC_BUTTON, "OK", BS_DEFPUSHBUTTON, 10, 10, 75, 23, IDOK);
    HWND box = Child(WC_BUTTON, "Box", BS_AUTOCHECKBOX, 10, 40, 100, 13, 1);
    HWND edit = Child(WC_EDIT, "WWW", WS_BORDER | ES_AUTOHSCROLL, 10, 60, 80, 22, 2);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Shown(ok, 0, 0), control_test::kBlack);
    EXPECT_EQ(Shown(ok, 1, 1), control_test::kWhite);
    EXPECT_EQ(Shown(ok, 72, 20), control_test::kShadow);
    EXPECT_EQ(Shown(ok, 8, 8), control_test::kFace);
    EXPECT_EQ(Shown(box, 6, 6), control_test::kBlack);
    EXPECT_EQ(Shown(box, 3, 9), control_test::kWhite);
    EXPECT_TRUE(AnyShown(edit, RECT{3, 3, 40, 19}, control_test::kSelection));
}

}  // namespace
