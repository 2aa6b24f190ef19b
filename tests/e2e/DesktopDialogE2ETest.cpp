// The settings dialog of the real binary on today's desktops, under Xvfb: a 192-dpi desktop
// (Xft.dpi set with xrdb) shows it at twice the size with sharp text and clicks where it is shown;
// a user's font preference changes nothing; the craft labels stay clear of their pictures; the
// window carries the program's icon; a Russian layout first still reaches the mnemonics.
// Screenshots are written beside the other dialog shots for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/XvfbServer.h"

namespace {

using test_support::RunCommand;

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The dialog template's rectangles in dialog units (x, y, width, height).
struct Units {
    int x, y, cx, cy;
};
// Each craft row: its check box, then its picture frame.
constexpr Units kCraftLabels[4] = {
    {15, 20, 74, 10}, {15, 60, 63, 10}, {15, 100, 67, 10}, {16, 142, 67, 10}};
constexpr Units kPictureFrames[4] = {
    {95, 15, 45, 30}, {95, 55, 45, 30}, {95, 95, 45, 30}, {96, 136, 45, 30}};
constexpr Units kOkButton = {240, 144, 50, 14};
constexpr int kDialogUnitsWide = 300, kDialogUnitsHigh = 185;
constexpr std::uint32_t kFace = 0xC0C0C0;

class DesktopDialogE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        // -noreset keeps the resources xrdb sets once its own connection closes.
        m_server = std::make_unique<test_support::XvfbServer>(1600, 900, 24,
                                                              std::vector<std::string>{"-noreset"});
        ASSERT_TRUE(m_server->running()) << m_server->error();
        m_dir = std::filesystem::temp_directory_path() /
                ("orvandel-desktop-e2e-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_store = (m_dir / "user.reg").string();
    }
    void TearDown() override {
        Stop();
        m_server.reset();
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
    }

    void Run(const std::vector<std::string>& command) {
        ASSERT_EQ(RunCommand(command, m_server->display()).status, 0) << command[0];
    }
    void SetDpi(int dpi) {
        const std::string file = (m_dir / "resources").string();
        std::ofstream(file) << "Xft.dpi: " << dpi << "\n";
        Run({"xrdb", "-nocpp", "-merge", file});
    }
    // Starts `orvandel /c` with the private store (and `fontConfig` as FONTCONFIG_FILE) and
    // returns the dialog's window id once it is shown.
    std::string StartSettings(const std::string& fontConfig = "") {
        m_pid = fork();
        if (m_pid == 0) {
            setenv("DISPLAY", m_server->display().c_str(), 1);
            setenv("ORVANDEL_REGISTRY", m_store.c_str(), 1);
            setenv("ORVANDEL_BACKEND", "x11", 1);
            unsetenv("GDK_SCALE");
            if (!fontConfig.empty()) setenv("FONTCONFIG_FILE", fontConfig.c_str(), 1);
            execl(ORVANDEL_BINARY, ORVANDEL_BINARY, "/c", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string id = WaitForWindow("Orvandel Settings");
        usleep(400000);  // painted
        return id;
    }
    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            test_support::WaitForExit(m_pid, 3000);
            m_pid = -1;
        }
    }
    int WaitForEnd() {
        const int status = test_support::WaitForExit(m_pid, 5000);
        if (status >= 0) m_pid = -1;
        return status;
    }
    std::string WaitForWindow(const std::string& title) {
        const long long deadline = test_support::MonotonicMs() + 5000;
        while (test_support::MonotonicMs() < deadline) {
            auto found = RunCommand({"xdotool", "search", "--name", "^" + title + "$"},
                                    m_server->display(), 2000);
            std::istringstream lines(found.output);
            std::string id;
            if (found.status == 0 && std::getline(lines, id) && !id.empty()) return id;
            usleep(50000);
        }
        return "";
    }
    Geometry GeometryOf(const std::string& id) {
        Geometry g;
        const auto shown =
            RunCommand({"xdotool", "getwindowgeometry", id}, m_server->display()).output;
        const auto position = shown.find("Position: ");
        const auto size = shown.find("Geometry: ");
        if (position != std::string::npos)
            std::sscanf(shown.c_str() + position, "Position: %d,%d", &g.x, &g.y);
        if (size != std::string::npos)
            std::sscanf(shown.c_str() + size, "Geometry: %dx%d", &g.width, &g.height);
        return g;
    }
    void Keys(const std::vector<std::string>& keys) {
        std::vector<std::string> command{"xdotool", "key", "--delay", "60"};
        command.insert(command.end(), keys.begin(), keys.end());
        Run(command);
        usleep(300000);
    }
    // The dialog's pixels, saved as `name` beside the other dialog screenshots.
    test_support::Image CaptureDialog(const Geometry& g, const std::string& name) {
        test_support::Image screen, dialog;
        std::string error;
        EXPECT_TRUE(test_support::CaptureRoot(m_server->display(), &screen, &error)) << error;
        if (screen.pixels.empty() || g.x < 0 || g.y < 0 || g.x + g.width > screen.width ||
            g.y + g.height > screen.height)
            return dialog;
        dialog.width = g.width;
        dialog.height = g.height;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                dialog.pixels.push_back(screen.At(g.x + x, g.y + y) & 0xFFFFFF);
        const auto shots = std::filesystem::temp_directory_path() / "orvandel-dialog-shots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(test_support::WritePng(dialog, (shots / (name + ".png")).string()));
        return dialog;
    }
    std::string StoreText() {
        std::ifstream in(m_store);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::unique_ptr<test_support::XvfbServer> m_server;
    std::filesystem::path m_dir;
    std::string m_store;
    pid_t m_pid = -1;
};

// Dialog units to the pixels of a dialog shown `width` x `height`, `scale` device pixels each:
// the base units follow from the template's size.
struct Layout {
    int baseX, baseY, scale;
    int X(int units) const { return (units * baseX + 2) / 4 * scale; }
    int Y(int units) const { return (units * baseY + 4) / 8 * scale; }
};
Layout LayoutOf(const Geometry& g, int scale) {
    return {g.width / scale * 4 / kDialogUnitsWide, g.height / scale * 8 / kDialogUnitsHigh, scale};
}

// Every craft label ends inside its check box's rectangle, one pixel short of its edge (no ink or
// focus dots there, so nothing is cut off), with plain face between it and its picture, whose
// left outline stays whole beside the label.
void ExpectLabelsClearOfTheirPictures(const test_support::Image& dialog, const Layout& at) {
    ASSERT_FALSE(dialog.pixels.empty());
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE("craft row " + std::to_string(row + 1));
        const Units& label = kCraftLabels[row];
        const int top = at.Y(label.y), bottom = at.Y(label.y + label.cy);
        const int labelEnd = at.X(label.x + label.cx);
        const int frameLeft = at.X(kPictureFrames[row].x);
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = labelEnd - at.scale; x < frameLeft; ++x) ink += dialog.At(x, y) != kFace;
        EXPECT_EQ(ink, 0) << "ink between x " << labelEnd - at.scale << " and the frame at "
                          << frameLeft;
        for (int y = std::max(top, at.Y(kPictureFrames[row].y)); y < bottom; ++y)
            EXPECT_EQ(dialog.At(frameLeft, y), 0u) << "the frame's outline at row " << y;
    }
}

TEST_F(DesktopDialogE2E, At192DpiTheDialogIsTwiceAsLargeSharpAndClickable) {
    const Geometry small = GeometryOf(StartSettings());
    ASSERT_GT(small.width, 0);
    const test_support::Image one = CaptureDialog(small, "settings-96dpi");
    ExpectLabelsClearOfTheirPictures(one, LayoutOf(small, 1));
    Stop();

    SetDpi(192);
    const std::string id = StartSettings();
    ASSERT_FALSE(id.empty());
    const Geometry large = GeometryOf(id);
    EXPECT_EQ(large.width, 2 * small.width);
    EXPECT_EQ(large.height, 2 * small.height);
    const test_support::Image two = CaptureDialog(large, "settings-192dpi");
    ASSERT_EQ(two.width, 2 * one.width);
    ExpectLabelsClearOfTheirPictures(two, LayoutOf(large, 2));

    // Most of it is the small dialog with every pixel doubled; the text is drawn anew at the
    // larger size, so some 2x2 squares hold more than one colour (enlarged pixels never do).
    int doubled = 0, detailed = 0;
    for (int y = 0; y < one.height; ++y) {
        for (int x = 0; x < one.width; ++x) {
            const std::uint32_t p = two.At(2 * x, 2 * y);
            const bool plain = p == two.At(2 * x + 1, 2 * y) && p == two.At(2 * x, 2 * y + 1) &&
                               p == two.At(2 * x + 1, 2 * y + 1);
            detailed += !plain;
            doubled += plain && p == one.At(x, y);
        }
    }
    EXPECT_GT(doubled, one.width * one.height * 85 / 100);
    EXPECT_GT(detailed, 1000) << "text drawn as enlarged pixels";

    // Clicking OK where it is shown (its middle, in device pixels) stores the settings.
    const Layout at = LayoutOf(large, 2);
    const int okX = large.x + at.X(kOkButton.x) + at.X(kOkButton.cx) / 2;
    const int okY = large.y + at.Y(kOkButton.y) + at.Y(kOkButton.cy) / 2;
    Run({"xdotool", "mousemove", std::to_string(okX), std::to_string(okY), "click", "1"});
    ASSERT_EQ(WaitForEnd(), 0);
    const std::string text = StoreText();
    for (const char* line : {"\"UfoCount\"=dword:", "\"Stars\"=dword:", "\"Movement\"=dword:"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(DesktopDialogE2E, APreferenceForLiberationSansChangesNothing) {
    const Geometry usual = GeometryOf(StartSettings());
    const test_support::Image standard = CaptureDialog(usual, "settings-default-fonts");
    Stop();

    const std::string config = (m_dir / "fonts.conf").string();
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                             "<fontconfig><include ignore_missing=\"yes\">/etc/fonts/fonts.conf"
                             "</include><alias binding=\"strong\"><family>sans-serif</family>"
                             "<prefer><family>Liberation Sans</family></prefer></alias>"
                             "</fontconfig>\n";
    if (!std::ifstream("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"))
        GTEST_SKIP() << "Liberation Sans (fonts-liberation) is not installed";
    const Geometry preferring = GeometryOf(StartSettings(config));
    const test_support::Image liberation =
        CaptureDialog(preferring, "settings-liberation-preferred");
    EXPECT_EQ(preferring.width, usual.width);
    EXPECT_EQ(preferring.height, usual.height);
    EXPECT_TRUE(liberation.pixels == standard.pixels) << "the dialog looks different";
}

TEST_F(DesktopDialogE2E, TheWindowCarriesTheProgramsIconAtThreeSizes) {
    if (!test_support::ProgramAvailable("xprop")) GTEST_SKIP() << "xprop is not installed";
    const std::string id = StartSettings();
    ASSERT_FALSE(id.empty());
    const auto icon = RunCommand({"xprop", "-id", id, "_NET_WM_ICON"}, m_server->display());
    for (const char* size : {"Icon (16 x 16)", "Icon (32 x 32)", "Icon (48 x 48)"})
        EXPECT_NE(icon.output.find(size), std::string::npos) << size;
}

TEST_F(DesktopDialogE2E, WithARussianLayoutFirstAltWSelectsWrapAndCyrillicReachesTheEdit) {
    if (!test_support::ProgramAvailable("setxkbmap")) GTEST_SKIP() << "setxkbmap is not installed";
    Run({"setxkbmap", "ru,us"});
    ASSERT_FALSE(StartSettings().empty());
    // With the count's text selected, the physical W key types the Cyrillic letter tse of the
    // first group: no integer, so OK complains.
    Keys({"Tab", "Tab", "Tab", "Cyrillic_tse", "Return"});
    EXPECT_FALSE(WaitForWindow("Orvandel").empty()) << "the letter did not reach the edit";
    usleep(300000);
    Keys({"Return"});  // closes the message box; the count's text is selected again
    Keys({"7"});
    // Alt with the same key is the mnemonic of "&Wrap".
    Keys({"alt+Cyrillic_tse", "Return"});
    ASSERT_EQ(WaitForEnd(), 0);
    const std::string text = StoreText();
    EXPECT_NE(text.find("\"Movement\"=dword:00000001"), std::string::npos) << text;
    EXPECT_NE(text.find("\"UfoCount\"=dword:00000007"), std::string::npos) << text;
}

}  // namespace
