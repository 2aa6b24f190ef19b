// Every frame a fixed-seed scene presents, pixel for pixel: the running saver's scenes (craft of
// all types over stars, and over a copy of the desktop; bouncing and wrapping; at both display
// depths) are run through the real message loop on the headless screen, and after each flush
// that presented something the window's shown pixels are hashed, together with the bounds of
// the presented rectangles. The golden values were recorded from the code before any of the
// drawing and presenting paths were reworked, so any change to a shown pixel fails here.
//
// To record anew (only when the pictures are meant to change):
//   ORVANDEL_RECORD_FRAMES=1 build/release/tests/test_saver --gtest_filter='SaverFrameIdentity*'
// prints the table that goes into SaverFrameIdentityGolden.inc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/Display.h"
#include "saver/SaverWnd.h"
#include "tests/saver/SaverTestSupport.h"

namespace {

struct GoldenFrame {
    const char* scene;
    int frame;
    std::uint64_t hash;
    int left, top, right, bottom;  // bounds of the rectangles presented with it
};

constexpr GoldenFrame kGolden[] = {
#include "tests/saver/SaverFrameIdentityGolden.inc"
};

struct Scene {
    const char* name;
    int depth;
    int craft;
    int background;  // 1 stars, 0 a copy of the desktop
    int movement;    // 0 bounce, 1 wrap
    int stars;
};

constexpr Scene kScenes[] = {
    {"stars-bounce-32", 32, 40, 1, 0, 1000},    {"desktop-wrap-32", 32, 40, 0, 1, 0},
    {"stars-wrap-200-32", 32, 200, 1, 1, 1000}, {"stars-bounce-8", 8, 40, 1, 0, 1000},
    {"desktop-wrap-8", 8, 40, 0, 1, 0},         {"stars-wrap-200-8", 8, 200, 1, 1, 1000},
};

constexpr int kFramesPerScene = 80;

std::uint64_t HashPixels(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits
    for (std::uint32_t p : pixels) {
        p &= 0xFFFFFFu;
        for (int b = 0; b < 3; ++b) {
            h ^= (p >> (8 * b)) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

class SaverFrameIdentityTest : public ::testing::TestWithParam<Scene> {
protected:
    static constexpr std::uint32_t kSeed = 4242;
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    SaverFrameIdentityTest() : screen(kWidth, kHeight, kSeed) {}
    ~SaverFrameIdentityTest() override {
        for (HWND h : windowsToDestroy)
            if (::IsWindow(h)) ::DestroyWindow(h);
        saver_test::DrainMessages();
        gfx::Display::Reset(32);
    }

    saver_test::TempSettingsStore store;
    test_support::HeadlessScreen screen;
    saver_test::SettingsApp app;
    std::vector<HWND> windowsToDestroy;

    // Runs the message loop on the fake clock and records every flush that presented pixels.
    std::vector<GoldenFrame> RecordFrames(HWND hwnd, const char* name) {
        backend::HeadlessBackend& be = screen.backend();
        std::vector<GoldenFrame> frames;
        const backend::NativeId id = be.WindowIds().back();
        int flushes = be.flushCalls;
        MSG msg;
        for (int guard = 0; guard < 100000 && int(frames.size()) < kFramesPerScene; ++guard) {
            const bool got = ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
            if (got) {
                if (msg.message == WM_QUIT) break;
                ::DispatchMessage(&msg);
            }
            if (be.flushCalls != flushes) {
                flushes = be.flushCalls;
                if (!be.lastFlushRects.empty()) {
                    const backend::HeadlessBackend::WindowState* w = be.Window(id);
                    int l = kWidth, t = kHeight, r = 0, b = 0;
                    for (const backend::BRect& rc : be.lastFlushRects) {
                        l = std::max(0, std::min(l, rc.x));
                        t = std::max(0, std::min(t, rc.y));
                        r = std::min(kWidth, std::max(r, rc.x + rc.w));
                        b = std::min(kHeight, std::max(b, rc.y + rc.h));
                    }
                    frames.push_back(
                        GoldenFrame{name, int(frames.size()), HashPixels(w->shown), l, t, r, b});
                }
            }
            if (!got) be.AdvanceClock(1);
        }
        EXPECT_TRUE(::IsWindow(hwnd));
        return frames;
    }
};

TEST_P(SaverFrameIdentityTest, EveryPresentedFrameMatchesTheRecording) {
    const Scene& scene = GetParam();
    gfx::Display::Reset(scene.depth);
    app.Store("UfoCount", scene.craft);
    for (const char* type : {"Type1", "Type2", "Type3", "Type4"}) app.Store(type, 1);
    app.Store("Background", scene.background);
    app.Store("Movement", scene.movement);
    app.Store("Stars", scene.stars);

    auto* wnd = new CSaverWnd(TRUE);
    ASSERT_TRUE(wnd->CreateSpriteWnd(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE,
                                     CRect(0, 0, kWidth, kHeight), nullptr));
    windowsToDestroy.push_back(wnd->m_hWnd);
    const std::vector<GoldenFrame> frames = RecordFrames(wnd->m_hWnd, scene.name);
    ASSERT_EQ(int(frames.size()), kFramesPerScene);
    // On the true-colour display the work surface reaches the screen straight from its own
    // pixels: the frames compared here are the ones presented that way.
    if (scene.depth == 32) {
        EXPECT_GT(screen.backend().sharedPresentCalls, kFramesPerScene / 2);
    }

    if (std::getenv("ORVANDEL_RECORD_FRAMES")) {
        for (const GoldenFrame& f : frames)
            std::printf("    {\"%s\", %d, 0x%016llxull, %d, %d, %d, %d},\n", f.scene, f.frame,
                        static_cast<unsigned long long>(f.hash), f.left, f.top, f.right, f.bottom);
        return;
    }
    int compared = 0;
    for (const GoldenFrame& g : kGolden) {
        if (std::string(g.scene) != scene.name) continue;
        ASSERT_LT(g.frame, int(frames.size()));
        const GoldenFrame& f = frames[std::size_t(g.frame)];
        EXPECT_EQ(f.hash, g.hash) << scene.name << " frame " << g.frame;
        EXPECT_EQ((std::vector<int>{f.left, f.top, f.right, f.bottom}),
                  (std::vector<int>{g.left, g.top, g.right, g.bottom}))
            << scene.name << " frame " << g.frame << ": bounds of the presented rectangles";
        ++compared;
        if (::testing::Test::HasFailure()) break;  // one frame's report is enough
    }
    EXPECT_EQ(compared, kFramesPerScene) << "no recording for " << scene.name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, SaverFrameIdentityTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
