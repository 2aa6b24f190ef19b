// The real binary on a compositor without layer-shell or screencopy: weston nested in Xvfb,
// where the saver takes a full-screen xdg toplevel. Screens read with xwd, input with xdotool
// through weston's X server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/wayland/WaylandScreencopy.h"
#include "tests/support/wayland/WestonServer.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::uint32_t kBackground = 0x336699;

class WestonE2E : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = test_support::WestonMissingReason();
        if (!missing.empty()) GTEST_SKIP() << missing;
        weston = std::make_unique<test_support::WestonServer>(kWidth, kHeight, kBackground);
        ASSERT_TRUE(weston->running()) << weston->error();
    }
    std::unique_ptr<test_support::WestonServer> weston;
};

TEST_F(WestonE2E, TheDesktopCopyIsRefusedWhereThereIsNoScreencopy) {
    std::uint32_t pixels[4] = {};
    EXPECT_EQ(backend::wayland::CopyOutput(weston->socketPath().c_str(), "", 0, 0, 2, 2, pixels),
              backend::wayland::ScreencopyResult::kNoScreencopy);
}

}  // namespace
