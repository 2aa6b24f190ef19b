// The real full-screen saver on a 1920 x 1080 Xvfb: 40 craft over 1000 stars that move between
// two screenshots, and the input that ends it (a pointer move of more than 3 pixels, a key, a
// button), checked with xdotool and xwd.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// 40 craft of all four types over 1000 stars, bouncing.
const std::vector<std::pair<std::string, unsigned>> kFortyCraftOverStars = {
    {"Background", 1}, {"Movement", 0}, {"UfoCount", 40}, {"Type1", 1},
    {"Type2", 1},      {"Type3", 1},    {"Type4", 1},     {"Stars", 1000}};

// `orvandel /s` on the test's display.
class RunningSaver : public test_support::ProgramRun {
public:
    RunningSaver(const std::string& display, const std::string& store)
        : ProgramRun(display, store, {"/s"}) {}
};

class SaverE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xdotool") ||
            !test_support::ProgramAvailable("xwd")) {
            GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
        }
        // A white desktop, so that the saver's black sky is told apart from an empty screen.
        server = std::make_unique<test_support::XvfbServer>(kWidth, kHeight, 24,
                                                            std::vector<std::string>{"-wr"});
        ASSERT_TRUE(server->running()) << server->error();
        Xdotool({"mousemove", "960", "540"});
    }

    void Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> command{"xdotool"};
        command.insert(command.end(), args.begin(), args.end());
        test_support::RunCommand(command, server->display());
    }

    test_support::Image Capture() {
        test_support::Image image;
        std::string error;
        EXPECT_TRUE(test_support::CaptureRoot(server->display(), &image, &error)) << error;
        return image;
    }

    static int CountPixels(const test_support::Image& image, std::uint32_t colour) {
        int n = 0;
        for (std::uint32_t p : image.pixels) n += (p & 0xFFFFFF) == colour;
        return n;
    }

    // Waits until the saver's black sky covers most of the screen; false after timeoutMs.
    bool WaitForScene(int timeoutMs) {
        long long deadline = test_support::MonotonicMs() + timeoutMs;
        while (test_support::MonotonicMs() < deadline) {
            test_support::Image shot = Capture();
            if (!shot.pixels.empty() && CountPixels(shot, 0) > kWidth * kHeight / 2) return true;
            usleep(50 * 1000);
        }
        return false;
    }

    std::unique_ptr<test_support::XvfbServer> server;
    test_support::TemporaryStore store{kFortyCraftOverStars};
};

TEST_F(SaverE2E, CraftFlyOverTheStarsAndMove) {
    RunningSaver saver(server->display(), store.path());
    ASSERT_TRUE(WaitForScene(5000)) << "no black sky appeared";
    usleep(200 * 1000);
    test_support::Image first = Capture();
    usleep(400 * 1000);
    test_support::Image second = Capture();
    test_support::WritePng(first, ::testing::TempDir() + "/orvandel-saver-1.png");
    test_support::WritePng(second, ::testing::TempDir() + "/orvandel-saver-2.png");

    ASSERT_EQ(first.width, kWidth);
    EXPECT_LT(CountPixels(first, 0xFFFFFF), kWidth * kHeight / 100) << "the desktop shows through";
    int lit = 0, changed = 0;
    for (std::size_t i = 0; i < first.pixels.size(); ++i) {
        lit += (first.pixels[i] & 0xFFFFFF) != 0;
        changed += first.pixels[i] != second.pixels[i];
    }
    // Forty craft of at least 30 x 20 pixels cover far more than the stars alone could.
    EXPECT_GT(lit, 20000);
    EXPECT_GT(changed, 2000) << "the craft did not move";
    EXPECT_EQ(saver.WaitForExit(0), -1) << "the saver ended by itself";
}

TEST_F(SaverE2E, PointerMoveOfThreePixelsKeepsItOfFourEndsIt) {
    RunningSaver saver(server->display(), store.path());
    ASSERT_TRUE(WaitForScene(5000));
    // The first position is where the pointer stood when the saver started (960, 540) if the
    // display reported it then, or else after the first step here; either way the two steps
    // stay within 3 pixels of it and the third goes beyond.
    Xdotool({"mousemove_relative", "--", "1", "0"});
    usleep(200 * 1000);
    Xdotool({"mousemove_relative", "--", "1", "1"});
    usleep(300 * 1000);
    EXPECT_EQ(saver.WaitForExit(0), -1) << "3 pixels ended the saver";
    Xdotool({"mousemove_relative", "--", "1", "1"});
    EXPECT_EQ(saver.WaitForExit(3000), 0) << "4 pixels did not end the saver";
}

TEST_F(SaverE2E, KeyEndsIt) {
    RunningSaver saver(server->display(), store.path());
    ASSERT_TRUE(WaitForScene(5000));
    Xdotool({"key", "a"});
    EXPECT_EQ(saver.WaitForExit(3000), 0);
    EXPECT_GT(CountPixels(Capture(), 0xFFFFFF), kWidth * kHeight / 2) << "the desktop is back";
}

TEST_F(SaverE2E, AltEndsIt) {
    RunningSaver saver(server->display(), store.path());
    ASSERT_TRUE(WaitForScene(5000));
    Xdotool({"key", "Alt_L"});
    EXPECT_EQ(saver.WaitForExit(3000), 0);
}

TEST_F(SaverE2E, ButtonEndsIt) {
    RunningSaver saver(server->display(), store.path());
    ASSERT_TRUE(WaitForScene(5000));
    Xdotool({"click", "1"});
    EXPECT_EQ(saver.WaitForExit(3000), 0);
}

}  // namespace
