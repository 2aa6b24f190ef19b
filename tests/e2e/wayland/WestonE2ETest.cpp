// The real binary on a compositor without layer-shell or screencopy: weston nested in Xvfb,
// where the saver takes a full-screen xdg toplevel. Screens read with xwd, input with xdotool
// through weston's X server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/backend/wayland/WaylandScreencopy.h"
#include "tests/support/OrvandelRun.h"
#include "tests/support/wayland/WestonServer.h"

namespace {

using test_support::CountColour;
using test_support::Image;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::uint32_t kBackground = 0x336699;

class WestonE2E : public ::testing::Test {
public:
    void SetUp() override {
        const std::string missing = test_support::WestonMissingReason();
        if (!missing.empty()) GTEST_SKIP() << missing;
        weston = std::make_unique<test_support::WestonServer>(kWidth, kHeight, kBackground);
        ASSERT_TRUE(weston->running()) << weston->error();
        // Keys go to the X window under the pointer: weston's. Xvfb starts the pointer at the
        // centre, where a move to it is no move at all, and weston may then never learn where
        // the pointer is: it goes to a corner first.
        weston->Xdotool({"mousemove", "10", "10"});
        usleep(50 * 1000);
        weston->Xdotool({"mousemove", "400", "300"});
        usleep(100 * 1000);
        std::string pattern = std::filesystem::temp_directory_path() / "orvandel-weston-log-XXXXXX";
        m_folder = mkdtemp(pattern.data());
    }
    void TearDown() override {
        run.reset();
        if (HasFailure() && weston) {
            std::cerr << "orvandel's errors:\n"
                      << ErrorLog() << "\nweston's log:\n"
                      << weston->LogTail();
        }
        weston.reset();
        std::error_code ignored;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    }
    void StartProgram(const test_support::TemporaryStore& store, std::vector<std::string> args) {
        auto environment = weston->ClientEnvironment();
        environment.emplace_back("ORVANDEL_BACKEND", "wayland");
        run = std::make_unique<test_support::ProgramRun>("", store.path(), std::move(args),
                                                         environment, m_folder + "/orvandel.log");
    }
    std::string ErrorLog() const { return test_support::ReadTextFile(m_folder + "/orvandel.log"); }
    Image Shot() {
        Image image;
        std::string error;
        EXPECT_TRUE(weston->Screenshot(&image, &error)) << error;
        return image;
    }
    // Waits until less than a tenth of the screen shows weston's background.
    bool WaitUntilCovered(int timeoutMs) {
        const long long deadline = test_support::MonotonicMs() + timeoutMs;
        while (test_support::MonotonicMs() < deadline) {
            const Image shot = Shot();
            if (!shot.pixels.empty() && CountColour(shot, kBackground) < kWidth * kHeight / 10)
                return true;
            usleep(50 * 1000);
        }
        return false;
    }

    std::unique_ptr<test_support::WestonServer> weston;
    std::unique_ptr<test_support::ProgramRun> run;

private:
    std::string m_folder;
};

TEST_F(WestonE2E, TheDesktopCopyIsRefusedWhereThereIsNoScreencopy) {
    std::uint32_t pixels[4] = {};
    EXPECT_EQ(backend::wayland::CopyOutput(weston->socketPath().c_str(), "", 0, 0, 2, 2, pixels),
              backend::wayland::ScreencopyResult::kNoScreencopy);
}

TEST_F(WestonE2E, TheSaverCoversTheScreenAsAFullScreenToplevelAndAKeyEndsIt) {
    test_support::TemporaryStore store({{"Background", 1},
                                        {"Movement", 0},
                                        {"UfoCount", 10},
                                        {"Type1", 1},
                                        {"Type2", 1},
                                        {"Stars", 300}});
    StartProgram(store, {"/s"});
    ASSERT_TRUE(WaitUntilCovered(10000)) << "the saver did not cover weston's output";
    usleep(300 * 1000);
    const Image first = Shot();
    usleep(400 * 1000);
    const Image second = Shot();
    test_support::WritePng(first, (std::filesystem::temp_directory_path() /
                                   "orvandel-wayland-shots" / "weston-saver.png")
                                      .string());
    // Full screen: no background and no title bar or border of weston's around it.
    EXPECT_EQ(CountColour(first, kBackground), 0);
    int lit = 0, changed = 0;
    for (std::size_t p = 0; p < first.pixels.size(); ++p) {
        lit += first.pixels[p] != 0;
        changed += first.pixels[p] != second.pixels[p];
    }
    EXPECT_GT(lit, 5000) << "no craft";
    EXPECT_GT(changed, 500) << "the craft did not move";
    EXPECT_EQ(run->WaitForExit(0), -1) << "the saver ended by itself";

    weston->Xdotool({"key", "a"});
    EXPECT_EQ(run->WaitForExit(5000), 0) << "a key did not end the saver";
}

TEST_F(WestonE2E, TheDesktopIsBlackThereAndTheSaverSaysSoOnce) {
    test_support::TemporaryStore store({{"Background", 0}, {"UfoCount", 3}, {"Stars", 0}});
    StartProgram(store, {"/s"});
    ASSERT_TRUE(WaitUntilCovered(10000)) << "the saver did not cover weston's output";
    EXPECT_GT(CountColour(Shot(), 0), kWidth * kHeight / 2) << "no black backdrop";
    weston->Xdotool({"key", "Escape"});
    EXPECT_EQ(run->WaitForExit(5000), 0);
    const std::string log = ErrorLog();
    std::size_t lines = 0;
    for (std::size_t at = log.find("black"); at != std::string::npos;
         at = log.find("black", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
}

// The pixels of a caption in the title bar of the window across the middle column of `shot`:
// the title bar is the first band of one colour below the background there, and the caption
// is what differs from that colour in the band, left of the close box at its right end.
int CaptionPixels(const Image& shot) {
    const int middle = shot.width / 2;
    int top = 0;
    while (top < shot.height && shot.At(middle, top) == kBackground) ++top;
    if (top == shot.height) return 0;
    const std::uint32_t bar = shot.At(middle, top + 2);
    int bottom = top + 2;
    while (bottom < shot.height && shot.At(middle, bottom) != 0xC0C0C0 && bottom - top < 60) {
        ++bottom;
    }
    int left = middle, right = middle;
    while (left > 0 && shot.At(left - 1, top + 2) != kBackground) --left;
    while (right + 1 < shot.width && shot.At(right + 1, top + 2) != kBackground) ++right;
    int differing = 0;
    for (int y = top + 2; y < bottom - 2; ++y) {
        for (int x = left + 2; x < right - 40; ++x) differing += shot.At(x, y) != bar;
    }
    return differing;
}

// Starts /c with `store` and returns the screen once the dialog is drawn, kept as `name`.png.
Image OpenSettings(WestonE2E& test, const test_support::TemporaryStore& store,
                   const std::string& name) {
    test.StartProgram(store, {"/c"});
    // Drawn: a good part of the screen no longer shows the background.
    const long long deadline = test_support::MonotonicMs() + 10000;
    while (test_support::MonotonicMs() < deadline) {
        const Image shot = test.Shot();
        if (!shot.pixels.empty() && CountColour(shot, kBackground) < kWidth * kHeight * 3 / 4)
            break;
        usleep(50 * 1000);
    }
    usleep(300 * 1000);
    const Image shot = test.Shot();
    test_support::WritePng(
        shot, (std::filesystem::temp_directory_path() / "orvandel-wayland-shots" / (name + ".png"))
                  .string());
    return shot;
}

TEST_F(WestonE2E, TheSettingsDialogShowsAndStoresThroughTheKeyboard) {
    test_support::TemporaryStore store;
    const Image shot = OpenSettings(*this, store, "weston-settings-dialog");
    ASSERT_LT(CountColour(shot, kBackground), kWidth * kHeight * 3 / 4) << "no dialog";
    EXPECT_GT(CountColour(shot, kBackground), kWidth * kHeight / 10)
        << "the dialog fills the screen";
    weston->Xdotool({"key", "--delay", "60", "Tab", "Tab", "Tab", "1", "7", "Return"});
    ASSERT_EQ(run->WaitForExit(5000), 0);
    const std::string text = test_support::ReadTextFile(store.path());
    EXPECT_NE(text.find("\"UfoCount\"=dword:00000011"), std::string::npos) << text;
}

TEST_F(WestonE2E, TheDialogsOwnTitleBarCarriesItsCaption) {
    // weston draws no decorations, so the dialog draws its title bar itself.
    test_support::TemporaryStore store;
    const Image shot = OpenSettings(*this, store, "weston-settings-title-bar");
    EXPECT_GT(CaptionPixels(shot), 40) << "no caption in the title bar";
    weston->Xdotool({"key", "Escape"});
    EXPECT_EQ(run->WaitForExit(5000), 0);
}

// Where our title bar's close box is drawn in `shot` (its colour, in a box at the bar's right
// end): its centre, or (-1, -1) when there is none.
std::pair<int, int> CloseBoxCentre(const Image& shot) {
    constexpr std::uint32_t kCloseBox = 0x8C2F2F;
    int left = shot.width, top = shot.height, right = -1, bottom = -1;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (shot.At(x, y) != kCloseBox) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {-1, -1};
    return {(left + right) / 2, (top + bottom) / 2};
}

// Moves weston's pointer onto (x, y), coming from a point beside it, so that the surface there
// sees it arrive.
void PointerOnto(const test_support::WestonServer& weston, int x, int y) {
    weston.Xdotool({"mousemove", std::to_string(x - 5), std::to_string(y + 5)});
    usleep(100 * 1000);
    weston.Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    usleep(100 * 1000);
}

TEST_F(WestonE2E, TheCloseBoxOfItsOwnTitleBarEndsTheDialogStoringNothing) {
    test_support::TemporaryStore store({{"UfoCount", 5}});
    const Image shot = OpenSettings(*this, store, "weston-close-box");
    const auto [x, y] = CloseBoxCentre(shot);
    ASSERT_GE(x, 0) << "no close box";
    // The count changed first: closing must not store it.
    weston->Xdotool({"key", "--delay", "60", "Tab", "Tab", "Tab", "9"});
    PointerOnto(*weston, x, y);
    weston->Xdotool({"click", "1"});
    ASSERT_EQ(run->WaitForExit(5000), 0) << "the close box did not end the dialog";
    const std::string text = test_support::ReadTextFile(store.path());
    EXPECT_NE(text.find("\"UfoCount\"=dword:00000005"), std::string::npos) << text;
}

TEST_F(WestonE2E, DraggingItsOwnTitleBarMovesTheDialog) {
    test_support::TemporaryStore store;
    const Image before = OpenSettings(*this, store, "weston-before-drag");
    const auto [x, y] = CloseBoxCentre(before);
    ASSERT_GE(x, 0) << "no close box";
    // A point of the bar well left of the close box, dragged 60 px left and 40 px up.
    const int grabX = x - 60;
    PointerOnto(*weston, grabX, y);
    weston->Xdotool({"mousedown", "1"});
    usleep(100 * 1000);
    for (int step = 1; step <= 4; ++step) {
        weston->Xdotool(
            {"mousemove", std::to_string(grabX - 15 * step), std::to_string(y - 10 * step)});
        usleep(50 * 1000);
    }
    weston->Xdotool({"mouseup", "1"});
    usleep(300 * 1000);
    const Image after = Shot();
    test_support::WritePng(after, (std::filesystem::temp_directory_path() /
                                   "orvandel-wayland-shots" / "weston-after-drag.png")
                                      .string());
    const auto [movedX, movedY] = CloseBoxCentre(after);
    EXPECT_NEAR(movedX, x - 60, 2) << "the dialog did not follow the pointer";
    EXPECT_NEAR(movedY, y - 40, 2);
    weston->Xdotool({"key", "Escape"});
    EXPECT_EQ(run->WaitForExit(5000), 0);
}

}  // namespace
