// The desktop copy against a real compositor: a private headless sway whose outputs show solid
// colours or a picture of four quadrants, read back through the backend's screencopy client and
// compared with the colours and with grim's screenshot of the same output.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/wayland/WaylandScreencopy.h"
#include "tests/support/wayland/SwayServer.h"

namespace {

using backend::wayland::CopyOutput;
using backend::wayland::ScreencopyResult;
using test_support::Image;
using test_support::SwayOutput;
using test_support::SwayServer;

using test_support::kQuadrants;
using test_support::QuadrantPicture;

class SwayScreencopy : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = test_support::SwayMissingReason();
        if (!missing.empty()) GTEST_SKIP() << missing;
    }
    void Start(std::vector<SwayOutput> outputs) {
        sway = std::make_unique<SwayServer>(std::move(outputs));
        ASSERT_TRUE(sway->running()) << sway->error();
        socket = sway->runtimeDir() + "/" + sway->display();
    }
    // The copy of the rectangle of `output`, or an empty picture when it failed.
    Image Copy(const std::string& output, int x, int y, int width, int height,
               ScreencopyResult expected = ScreencopyResult::kCopied) {
        Image copy;
        copy.width = width;
        copy.height = height;
        copy.pixels.assign(std::size_t(width) * std::size_t(height), 0xDEADBEEF);
        const ScreencopyResult result =
            CopyOutput(socket.c_str(), output, x, y, width, height, copy.pixels.data());
        EXPECT_EQ(result, expected) << backend::wayland::ScreencopyResultText(result);
        return copy;
    }

    std::unique_ptr<SwayServer> sway;
    std::string socket;
};

TEST_F(SwayScreencopy, EachOutputComesBackInItsBackgroundColour) {
    Start(test_support::TwoOutputs());
    for (const SwayOutput& output : sway->outputs()) {
        SCOPED_TRACE(output.name);
        const Image copy = Copy(output.name, 0, 0, output.width, output.height);
        EXPECT_EQ(test_support::CountColour(copy, output.background), output.width * output.height);
    }
    // No name: the first output announced.
    const SwayOutput& first = sway->outputs().front();
    const Image any = Copy("", 0, 0, 4, 4);
    EXPECT_TRUE(any.pixels[0] == first.background || any.pixels[0] == sway->outputs()[1].background)
        << std::hex << any.pixels[0];
}

TEST_F(SwayScreencopy, APictureComesBackAsGrimSeesItTheRightWayUp) {
    const std::filesystem::path folder = ::testing::TempDir();
    const std::string picturePath = (folder / "orvandel-screencopy-quadrants.png").string();
    ASSERT_TRUE(test_support::WritePng(QuadrantPicture(800, 500), picturePath));
    std::vector<SwayOutput> outputs = test_support::TwoOutputs();
    outputs[0].background = kQuadrants[3];
    outputs[0].backgroundPicture = picturePath;
    Start(outputs);

    const Image copy = Copy("HEADLESS-1", 0, 0, 800, 500);
    Image grim;
    std::string error;
    ASSERT_TRUE(sway->Screenshot(&grim, &error, "HEADLESS-1")) << error;
    ASSERT_EQ(grim.width, 800);
    EXPECT_TRUE(grim.pixels == copy.pixels) << "the copy differs from grim's screenshot";
    // Well inside each quadrant, its colour.
    EXPECT_EQ(copy.At(200, 125), kQuadrants[0]);
    EXPECT_EQ(copy.At(600, 125), kQuadrants[1]);
    EXPECT_EQ(copy.At(200, 375), kQuadrants[2]);
    EXPECT_EQ(copy.At(600, 375), kQuadrants[3]);
}

TEST_F(SwayScreencopy, ARectangleReachingBeyondTheOutputIsBlackThere) {
    Start(test_support::TwoOutputs());
    // 20 x 20 around the bottom right corner of the first output: only the top left quarter is
    // on it; the second output beside it does not show through.
    const Image corner = Copy("HEADLESS-1", 790, 490, 20, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(corner.At(x, y), x < 10 && y < 10 ? 0x336699u : 0u) << x << "," << y;
        }
    }
}

TEST_F(SwayScreencopy, AnOutputAtScaleTwoComesBackInDevicePixels) {
    Start(test_support::TwoOutputs(2));
    const Image copy = Copy("HEADLESS-1", 0, 0, 800, 500);
    EXPECT_EQ(test_support::CountColour(copy, 0x336699), 800 * 500);
}

TEST_F(SwayScreencopy, NoSuchOutputAndNoDisplayAreToldApart) {
    Start(test_support::TwoOutputs());
    Copy("HEADLESS-9", 0, 0, 4, 4, ScreencopyResult::kNoSuchOutput);
    const std::string gone = sway->runtimeDir() + "/wayland-none";
    std::uint32_t pixels[4] = {};
    EXPECT_EQ(CopyOutput(gone.c_str(), "", 0, 0, 2, 2, pixels), ScreencopyResult::kNoDisplay);
}

}  // namespace
