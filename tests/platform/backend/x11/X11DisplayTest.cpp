// The X11 backend's connection and pixels: opening a display, presenting through shared memory
// and plain XPutImage, the environment's choice of both, and screen capture checked against xwd.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Factory.h"
#include "tests/platform/backend/x11/X11TestFixture.h"
#include "tests/support/XvfbServer.h"

namespace {

using backend::BRect;
using backend::NativeId;
using backend::PixelBuffer;
using x11_test::Fill;
using x11_test::Hex;
using x11_test::kScreenHeight;
using x11_test::kScreenWidth;
using x11_test::Pattern;
using x11_test::X11BackendTest;

TEST(X11BackendOpen, ReportsADisplayThatCannotBeOpened) {
    std::string error;
    auto backend = backend::x11::Open({":987", true}, &error);
    EXPECT_EQ(backend, nullptr);
    EXPECT_NE(error.find(":987"), std::string::npos) << error;
}

// --- Presenting ------------------------------------------------------------------------------

class X11PresentTest : public X11BackendTest, public ::testing::WithParamInterface<bool> {};

TEST_P(X11PresentTest, OnlyThePresentedRectanglesReachTheScreen) {
    auto backend = Open(GetParam());
    ASSERT_TRUE(backend);
    const BRect frame{30, 40, 120, 90};
    const NativeId id = ShowTopLevel(*backend, frame);
    EXPECT_EQ(backend::x11::UsesSharedMemory(*backend), GetParam());

    const PixelBuffer buffer = backend->WindowBuffer(id);
    ASSERT_NE(buffer.pixels, nullptr);
    ASSERT_EQ(buffer.width, frame.w);
    ASSERT_EQ(buffer.height, frame.h);
    ASSERT_GE(buffer.stride, buffer.width);

    Fill(buffer, [](int x, int y) { return Pattern(x, y, 1); });
    const BRect whole{0, 0, frame.w, frame.h};
    backend->Present(id, &whole, 1);
    backend->Flush();

    // Draw a second picture everywhere but present only two rectangles, one reaching outside.
    Fill(buffer, [](int x, int y) { return Pattern(x, y, 2); });
    const BRect rects[] = {{10, 10, 30, 20}, {70, 50, 100, 100}, {-5, -5, 0, 0}};
    backend->Present(id, rects, 3);
    backend->Flush();

    const std::vector<std::uint32_t> shown = Capture(*backend, frame);
    int wrong = 0;
    for (int y = 0; y < frame.h; ++y) {
        for (int x = 0; x < frame.w; ++x) {
            const bool presented = (x >= 10 && x < 40 && y >= 10 && y < 30) || (x >= 70 && y >= 50);
            const std::uint32_t expected = Pattern(x, y, presented ? 2 : 1);
            const std::uint32_t actual =
                shown[std::size_t(y) * std::size_t(frame.w) + std::size_t(x)];
            if (actual != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Hex(actual)
                              << ", expected " << Hex(expected);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_P(X11PresentTest, AResizedWindowKeepsItsPicturePlaceAndPresentsItsNewSize) {
    auto backend = Open(GetParam());
    ASSERT_TRUE(backend);
    const NativeId id = ShowTopLevel(*backend, {20, 20, 60, 40});
    Fill(backend->WindowBuffer(id), [](int x, int y) { return Pattern(x, y, 3); });

    const BRect moved{100, 120, 150, 110};
    backend->MoveWindow(id, moved.x, moved.y, moved.w, moved.h);
    const PixelBuffer buffer = backend->WindowBuffer(id);
    ASSERT_EQ(buffer.width, moved.w);
    ASSERT_EQ(buffer.height, moved.h);
    // The old picture survives in the overlap; the new area starts black.
    EXPECT_EQ(buffer.pixels[std::size_t(39) * std::size_t(buffer.stride) + 59], Pattern(59, 39, 3));
    EXPECT_EQ(buffer.pixels[std::size_t(100) * std::size_t(buffer.stride) + 140], 0u);

    Fill(buffer, [](int x, int y) { return Pattern(x, y, 4); });
    const BRect whole{0, 0, moved.w, moved.h};
    backend->Present(id, &whole, 1);
    backend->Flush();
    const std::vector<std::uint32_t> shown = Capture(*backend, moved);
    int wrong = 0;
    for (int y = 0; y < moved.h; ++y) {
        for (int x = 0; x < moved.w; ++x) {
            wrong +=
                shown[std::size_t(y) * std::size_t(moved.w) + std::size_t(x)] != Pattern(x, y, 4);
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(X11Paths, X11PresentTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "SharedMemory" : "PlainPutImage";
});

TEST_F(X11BackendTest, EnvironmentSelectsTheDisplayAndThePresentPath) {
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string savedDisplay = oldDisplay != nullptr ? oldDisplay : "";
    setenv("DISPLAY", s_server->display().c_str(), 1);
    for (bool noShm : {false, true}) {
        if (noShm) {
            setenv("ORVANDEL_X11_NO_SHM", "1", 1);
        } else {
            unsetenv("ORVANDEL_X11_NO_SHM");
        }
        std::string error;
        auto backend = backend::CreateX11Backend(&error);
        ASSERT_TRUE(backend) << error;
        EXPECT_STREQ(backend->Name(), "x11");
        EXPECT_EQ(backend->ScreenWidth(), kScreenWidth);
        EXPECT_EQ(backend->ScreenHeight(), kScreenHeight);
        const NativeId id = ShowTopLevel(*backend, {0, 0, 10, 10});
        EXPECT_NE(backend->WindowBuffer(id).pixels, nullptr);
        EXPECT_EQ(backend::x11::UsesSharedMemory(*backend), !noShm);
    }
    unsetenv("ORVANDEL_X11_NO_SHM");
    if (oldDisplay != nullptr) {
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

TEST_F(X11BackendTest, ScreenCaptureOutsideTheScreenIsBlackAndAgreesWithXwd) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    const BRect frame{560, 400, 80, 80};  // the bottom-right corner of the screen
    const NativeId id = ShowTopLevel(*backend, frame);
    Fill(backend->WindowBuffer(id), [](int x, int y) { return Pattern(x, y, 5); });
    const BRect whole{0, 0, frame.w, frame.h};
    backend->Present(id, &whole, 1);
    backend->Flush();

    // Half of this rectangle lies beyond the right and bottom edges.
    const std::vector<std::uint32_t> shown = Capture(*backend, {600, 440, 80, 80});
    EXPECT_EQ(shown[0], Pattern(40, 40, 5));
    EXPECT_EQ(shown[39 * 80 + 39], Pattern(79, 79, 5));
    EXPECT_EQ(shown[39 * 80 + 40], 0u);
    EXPECT_EQ(shown[40 * 80 + 0], 0u);
    EXPECT_EQ(shown[79 * 80 + 79], 0u);

    std::vector<std::uint32_t> nothing(4, 7);
    EXPECT_FALSE(backend->CaptureScreen(700, 500, 2, 2, nothing.data()));

    // An independent reader of the server's screen sees the same pixels.
    test_support::Image root;
    std::string error;
    ASSERT_TRUE(test_support::CaptureRoot(s_server->display(), &root, &error)) << error;
    ASSERT_EQ(root.width, kScreenWidth);
    ASSERT_EQ(root.height, kScreenHeight);
    for (int y = 0; y < frame.h; y += 7) {
        for (int x = 0; x < frame.w; x += 5) {
            ASSERT_EQ(Hex(root.At(frame.x + x, frame.y + y)), Hex(Pattern(x, y, 5)))
                << x << ", " << y;
        }
    }
}

}  // namespace
