// Hack mode on the headless display: the scene inside a host window of another program, with
// the host's size as the screen's, the command line's overrides, a rebuild at a new host size,
// the preview's scene in a small host, a scene of its own for each host, the frame-rate overlay,
// and the end on a stop signal, leaving the host as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/SaverApp.h"
#include "platform/afx/ProfileOverrides.h"
#include "platform/win/window/HostWindow.h"
#include "saver/FrameRateSaverWnd.h"
#include "saver/SaverWnd.h"
#include "sprites/Sprite.h"
#include "tests/support/TestSupport.h"

namespace {

class HackMode : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("orvandel-hack-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        test_support::SetEnvironment("ORVANDEL_REGISTRY", (m_dir / "user.reg").c_str(), 1);
        m_app.InitApplication();
        m_host = screen.backend().CreateForeignWindow(40, 30, 640, 480, 0x00FFFFFF);
    }
    void TearDown() override {
        if (m_app.m_pMainWnd) m_app.m_pMainWnd->DestroyWindow();
        test_support::PumpMessages();
        ::SetHostWindow(nullptr);
        ::SetHostResizeProc(nullptr);
        AfxClearProfileOverrides();
        test_support::UnsetEnvironment("ORVANDEL_REGISTRY");
        std::filesystem::remove_all(m_dir);
    }
    BOOL Start(std::vector<std::string> args) {
        m_args = std::move(args);
        m_args.insert(m_args.begin(), "orvandel");
        m_argv.clear();
        for (std::string& a : m_args) m_argv.push_back(a.data());
        m_argv.push_back(nullptr);
        AfxSetCommandLine(int(m_args.size()), m_argv.data());
        return m_app.InitInstance();
    }
    std::string HostId() const { return std::to_string(m_host); }
    CSaverWnd* Scene() { return static_cast<CSaverWnd*>(m_app.m_pMainWnd); }
    const backend::HeadlessBackend::WindowState* SceneNative() {
        for (backend::NativeId id : screen.backend().WindowIds()) {
            const auto* w = screen.backend().Window(id);
            if (w && !w->foreign) return w;
        }
        return nullptr;
    }

    test_support::HeadlessScreen screen{800, 600};
    CSaverApp m_app;
    backend::NativeId m_host = 0;
    std::filesystem::path m_dir;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

TEST_F(HackMode, SceneFillsTheHostWithTheOverridesAndTheHostsSizeAsTheScreens) {
    ASSERT_TRUE(Start({"--window-id", HostId(), "--count", "6", "--craft", "2", "--wrap"}));
    CSaverWnd* scene = Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetParent(), nullptr) << "the full-screen scene, not the preview's";
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(::GetSystemMetrics(SM_CYSCREEN), 480);
    CRect rect;
    scene->GetClientRect(&rect);
    EXPECT_EQ(rect.Width(), 640);
    EXPECT_EQ(rect.Height(), 480);
    ASSERT_EQ(scene->m_sprites.GetSize(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(scene->m_sprites.GetSprite(i)->GetBitmap(), &scene->m_bmpCraft2) << i;
    EXPECT_FALSE(scene->m_bBounce);

    const auto* native = SceneNative();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->request.foreignParent, m_host);
    EXPECT_FALSE(native->request.fullScreen);
    EXPECT_FALSE(native->blankCursor);
    EXPECT_EQ(native->request.width, 640);

    // Input over it changes nothing: the host decides when it ends.
    backend::Event key;
    key.type = backend::EventType::KeyDown;
    key.window = m_host;
    key.vk = 'A';
    screen.backend().PushEvent(key);
    EXPECT_TRUE(test_support::RunFor(200));
    EXPECT_EQ(Scene(), scene);
    EXPECT_NE(native->shown, std::vector<std::uint32_t>(native->shown.size(), 0u))
        << "craft were drawn";
    // Nothing was written: the store has no values.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "user.reg") &&
                 std::filesystem::file_size(m_dir / "user.reg") > 200);
}

TEST_F(HackMode, AHostResizeRebuildsTheSceneAtTheNewSize) {
    ASSERT_TRUE(Start({"-window-id", HostId(), "-count", "3"}));
    CSaverWnd* first = Scene();
    ASSERT_NE(first, nullptr);
    screen.backend().ResizeForeignWindow(m_host, 720, 500);
    EXPECT_TRUE(test_support::RunFor(50)) << "the run goes on";
    CSaverWnd* rebuilt = Scene();
    ASSERT_NE(rebuilt, nullptr);
    CRect rect;
    rebuilt->GetClientRect(&rect);
    EXPECT_EQ(rect.Width(), 720);
    EXPECT_EQ(rect.Height(), 500);
    EXPECT_EQ(rebuilt->m_sprites.GetSize(), 3);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), 720);
    const auto* native = SceneNative();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->request.width, 720);
    EXPECT_EQ(native->request.height, 500);
    int ours = 0;
    for (backend::NativeId id : screen.backend().WindowIds())
        ours += !screen.backend().Window(id)->foreign;
    EXPECT_EQ(ours, 1) << "the old scene window is gone";
}

TEST_F(HackMode, EachStopSignalEndsTheRunAndLeavesTheHost) {
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        ASSERT_TRUE(Start({"--window-id", HostId()})) << signalNumber;
        ASSERT_NE(Scene(), nullptr);
        ::raise(signalNumber);  // caught: it reaches the loop through the self-pipe
        EXPECT_FALSE(test_support::RunFor(100)) << "the loop ends with a quit message";
        EXPECT_EQ(m_app.m_pMainWnd, nullptr);
        for (backend::NativeId id : screen.backend().WindowIds())
            EXPECT_TRUE(screen.backend().Window(id)->foreign) << "a window of ours is left";
        const auto* host = screen.backend().Window(m_host);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->shown, std::vector<std::uint32_t>(640 * 480, 0x00FFFFFF));
    }
}

TEST_F(HackMode, DesktopWithoutAPictureFromTheHostIsBlack) {
    // The headless screen's desktop is a two-tone pattern: it must not show, nor the host's white.
    ASSERT_TRUE(Start({"--window-id", HostId(), "--desktop", "--count", "0"}));
    EXPECT_TRUE(test_support::RunFor(50));
    const auto* native = SceneNative();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->shown, std::vector<std::uint32_t>(640 * 480, 0u));
}

struct HostSizeCase {
    int width, height;
    bool previewScene;
};

void PrintTo(const HostSizeCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class HackModeHostSize : public HackMode, public ::testing::WithParamInterface<HostSizeCase> {};

TEST_P(HackModeHostSize, AHostSmallerThanAScreenGetsThePreviewsScene) {
    const HostSizeCase param = GetParam();
    screen.backend().ResizeForeignWindow(m_host, param.width, param.height);
    test_support::PumpMessages();
    ASSERT_TRUE(Start({"--window-id", HostId(), "--count", "20", "--starfield"}));
    CSaverWnd* scene = Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetParent(), nullptr) << "still the scene of a host, not a preview child";
    if (!param.previewScene) {
        EXPECT_EQ(scene->m_sprites.GetSize(), 20) << "the full screen's craft";
        return;
    }
    // The preview's one small craft, in the middle, moving by (2, 1), as /p shows it.
    ASSERT_EQ(scene->m_sprites.GetSize(), 1);
    CSprite* craft = scene->m_sprites.GetSprite(0);
    EXPECT_EQ(craft->m_size, CSize(30, 20));
    EXPECT_EQ(craft->m_ptPos, CPoint(param.width / 2 - 15, param.height / 2 - 10));
    EXPECT_EQ(craft->GetVelocity(), CSize(2, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, HackModeHostSize,
    ::testing::Values(HostSizeCase{635, 355, true}, HostSizeCase{639, 480, true},
                      HostSizeCase{640, 479, true}, HostSizeCase{160, 120, true},
                      HostSizeCase{640, 480, false}, HostSizeCase{800, 600, false}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST_F(HackMode, TwoHostsStartedInTheSameMillisecondShowSceneOfTheirOwn) {
    // Two monitors of one host: the same tick count when each run builds its scene.
    const backend::NativeId second = screen.backend().CreateForeignWindow(0, 0, 640, 480, 0);
    std::vector<std::vector<CPoint>> scenes;
    for (backend::NativeId host : {m_host, second}) {
        screen.backend().UseFakeClock(90210);
        ASSERT_TRUE(Start({"--window-id", std::to_string(host), "--count", "8"}));
        ASSERT_NE(Scene(), nullptr);
        std::vector<CPoint> placed;
        for (int i = 0; i < Scene()->m_sprites.GetSize(); ++i)
            placed.push_back(Scene()->m_sprites.GetSprite(i)->m_ptPos);
        scenes.push_back(placed);
        m_app.m_pMainWnd->DestroyWindow();
        test_support::PumpMessages();
        ::SetHostWindow(nullptr);
    }
    ASSERT_EQ(scenes[0].size(), 8u);
    EXPECT_NE(scenes[0], scenes[1]) << "both monitors show the same craft";
}

TEST_F(HackMode, FpsShowsTheFrameRateInTheBottomLeftCorner) {
    ASSERT_TRUE(Start({"--window-id", HostId(), "--fps", "--count", "0"}));
    auto* scene = dynamic_cast<CFrameRateSaverWnd*>(Scene());
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(test_support::RunFor(1100));
    const std::string text = static_cast<const char*>(scene->FrameRateText());
    EXPECT_EQ(text.rfind("FPS: ", 0), 0u) << text;
    EXPECT_NE(text.find("Load: "), std::string::npos) << text;
    const auto* native = SceneNative();
    ASSERT_NE(native, nullptr);
    int yellow = 0, elsewhere = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool lit = (native->shown[std::size_t(y) * 640 + x] & 0xFFFFFF) != 0;
            (x < 200 && y > 450 ? yellow : elsewhere) += lit;
        }
    EXPECT_GT(yellow, 20) << "the figures are drawn";
    EXPECT_EQ(elsewhere, 0) << "only the corner changes on an empty starfield";
}

TEST_F(HackMode, PreviewTakesAHexParentAndFollowsItsSize) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(m_host));
    ASSERT_TRUE(Start({"/p", hex}));
    CSaverWnd* first = Scene();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetParent(), nullptr) << "the preview's scene";
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), 800) << "the screen stays the screen";
    screen.backend().ResizeForeignWindow(m_host, 200, 150);
    EXPECT_TRUE(test_support::RunFor(50));
    CSaverWnd* rebuilt = Scene();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt->GetParent(), nullptr);
    CRect rect;
    rebuilt->GetClientRect(&rect);
    EXPECT_EQ(rect.Width(), 200);
    EXPECT_EQ(rect.Height(), 150);
    ASSERT_EQ(rebuilt->m_sprites.GetSize(), 1);
    // The preview's one craft started in the middle of the new size and moves by (2, 1).
    const CPoint pos = rebuilt->m_sprites.GetSprite(0)->m_ptPos;
    const int ticks = pos.y - (75 - 10);
    EXPECT_GE(ticks, 0);
    EXPECT_LT(ticks, 10);
    EXPECT_EQ(pos.x, 100 - 15 + 2 * ticks);
}

TEST_F(HackMode, AWindowIdThatNamesNoWindowFailsWithOneLine) {
    EXPECT_EXIT(Start({"--window-id", "0x7777777"}), ::testing::ExitedWithCode(1),
                "^orvandel: --window-id 0x7777777 names no window\n$");
    EXPECT_EXIT(Start({"--root", "--count", "zz"}), ::testing::ExitedWithCode(1),
                "^orvandel: --count takes a number from 0 to 1000, not \"zz\"\n$");
}

}  // namespace
