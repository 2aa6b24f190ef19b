// The real binary on Xvfb with a desktop to copy and a foreign window to draw in: Background 0
// shows the desktop under the craft, the preview fills the window whose id it is given, copies
// that window when asked to, and ends when that window goes away.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace {

// 20 craft of types 1 and 3, over a starfield without stars or over a copy of what is shown.
const std::vector<std::pair<std::string, unsigned>> kCraft1And3OverStars = {
    {"Background", 1}, {"UfoCount", 20}, {"Type1", 1}, {"Type3", 1}};
const std::vector<std::pair<std::string, unsigned>> kCraft1And3OverTheDesktop = {
    {"Background", 0}, {"UfoCount", 20}, {"Type1", 1}, {"Type3", 1}};

class PreviewE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xdotool") ||
            !test_support::ProgramAvailable("xwd")) {
            GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
        }
        // A white desktop, so that copies of it and the black sky are told apart.
        server = std::make_unique<test_support::XvfbServer>(800, 600, 24,
                                                            std::vector<std::string>{"-wr"});
        ASSERT_TRUE(server->running()) << server->error();
    }

    test_support::Image Capture() {
        test_support::Image image;
        std::string error;
        EXPECT_TRUE(test_support::CaptureRoot(server->display(), &image, &error)) << error;
        return image;
    }

    // The window's position and size as xdotool reports them.
    bool Geometry(const std::string& id, int* x, int* y, int* w, int* h) {
        test_support::CommandResult r = test_support::RunCommand(
            {"xdotool", "getwindowgeometry", "--shell", id}, server->display());
        std::istringstream lines(r.output);
        std::string line;
        int found = 0;
        while (std::getline(lines, line)) {
            auto value = [&](const char* key) {
                return std::atoi(line.c_str() + std::strlen(key));
            };
            if (line.rfind("X=", 0) == 0) *x = value("X="), ++found;
            if (line.rfind("Y=", 0) == 0) *y = value("Y="), ++found;
            if (line.rfind("WIDTH=", 0) == 0) *w = value("WIDTH="), ++found;
            if (line.rfind("HEIGHT=", 0) == 0) *h = value("HEIGHT="), ++found;
        }
        return found == 4;
    }

    static int Count(const test_support::Image& shot, int x0, int y0, int w, int h,
                     bool (*test)(std::uint32_t)) {
        int n = 0;
        for (int y = y0; y < y0 + h && y < shot.height; ++y)
            for (int x = x0; x < x0 + w && x < shot.width; ++x) n += test(shot.At(x, y) & 0xFFFFFF);
        return n;
    }
    static bool IsBlack(std::uint32_t p) { return p == 0; }
    static bool IsWhite(std::uint32_t p) { return p == 0xFFFFFF; }
    static bool IsFace(std::uint32_t p) { return p == 0xC0C0C0; }

    void Save(const test_support::Image& shot, const std::string& name) {
        test_support::WritePng(shot, std::string(ORVANDEL_BINARY) + "-" + name + ".png");
    }

    std::unique_ptr<test_support::XvfbServer> server;
};

TEST_F(PreviewE2E, FillsTheForeignWindowAndEndsWhenItGoes) {
    test_support::TemporaryStore store(kCraft1And3OverStars);
    // Another program's window to draw in: the settings dialog of a second instance.
    test_support::ProgramRun host(server->display(), store.path(), {"/c"});
    std::string id = test_support::FindWindowByTitle(server->display(), "Orvandel Settings", 5000);
    ASSERT_FALSE(id.empty()) << "the host window did not appear";
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(Geometry(id, &x, &y, &w, &h));

    test_support::ProgramRun preview(server->display(), store.path(), {"/p", id});
    test_support::Image shot;
    long long deadline = test_support::MonotonicMs() + 5000;
    do {
        usleep(100 * 1000);
        shot = Capture();
    } while (Count(shot, x, y, w, h, IsBlack) < w * h / 2 &&
             test_support::MonotonicMs() < deadline);
    Save(shot, "preview");
    // The host's whole client area shows the preview's black sky (with its one craft), and
    // nothing outside it changed.
    EXPECT_GT(Count(shot, x, y, w, h, IsBlack), w * h * 8 / 10);
    EXPECT_EQ(Count(shot, 0, 0, 800, y, IsBlack), 0);

    host.Terminate();
    EXPECT_EQ(preview.WaitForExit(3000), 0) << "the preview outlived its parent window";
}

TEST_F(PreviewE2E, BackgroundZeroCopiesTheParentWindow) {
    test_support::TemporaryStore hostStore(kCraft1And3OverStars);
    test_support::TemporaryStore store(kCraft1And3OverTheDesktop);
    test_support::ProgramRun host(server->display(), hostStore.path(), {"/c"});
    std::string id = test_support::FindWindowByTitle(server->display(), "Orvandel Settings", 5000);
    ASSERT_FALSE(id.empty());
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(Geometry(id, &x, &y, &w, &h));
    test_support::Image before = Capture();
    int faceBefore = Count(before, x, y, w, h, IsFace);
    ASSERT_GT(faceBefore, w * h / 3) << "the dialog face is light grey";

    test_support::ProgramRun preview(server->display(), store.path(), {"/p", id});
    usleep(1500 * 1000);
    test_support::Image shot = Capture();
    Save(shot, "preview-desktop");
    // What the dialog showed is still there under the preview (no black sky), and the craft
    // flies over it.
    EXPECT_LT(Count(shot, x, y, w, h, IsBlack), w * h / 20);
    EXPECT_GT(Count(shot, x, y, w, h, IsFace), faceBefore / 2);
    host.Terminate();
    EXPECT_EQ(preview.WaitForExit(3000), 0);
}

TEST_F(PreviewE2E, FullScreenBackgroundZeroShowsTheDesktop) {
    test_support::TemporaryStore store(kCraft1And3OverTheDesktop);
    test_support::ProgramRun saver(server->display(), store.path(), {"/s"});
    usleep(1500 * 1000);
    test_support::Image first = Capture();
    usleep(300 * 1000);
    test_support::Image second = Capture();
    Save(second, "desktop");
    // The white desktop stays, with craft drawn over it that move between the two shots.
    int white = Count(second, 0, 0, 800, 600, IsWhite);
    EXPECT_GT(white, 800 * 600 * 7 / 10);
    EXPECT_LT(white, 800 * 600);
    EXPECT_NE(first.pixels, second.pixels);
    test_support::RunCommand({"xdotool", "key", "space"}, server->display());
    EXPECT_EQ(saver.WaitForExit(3000), 0);
}

}  // namespace
