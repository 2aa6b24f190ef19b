// The X11 backend as a screen-saver hack needs it: pixels on 16- and 30-bit true-colour
// displays through the visual's masks (both present paths, read back by xwd), the properties
// that name our windows, and a foreign parent's new size reported as one event.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Factory.h"
#include "tests/support/XvfbServer.h"

namespace {

using backend::Backend;
using backend::BRect;
using backend::Event;
using backend::EventType;
using backend::NativeId;
using backend::WindowSpec;

bool WaitFor(Backend& backend, const std::function<bool(const Event&)>& accept, Event* found,
             int timeoutMs = 3000) {
    const long long deadline = test_support::MonotonicMs() + timeoutMs;
    for (;;) {
        const long long left = deadline - test_support::MonotonicMs();
        if (left <= 0) return false;
        Event event;
        if (backend.NextEvent(&event, int(left)) && accept(event)) {
            if (found) *found = event;
            return true;
        }
    }
}

std::unique_ptr<Backend> OpenOn(const test_support::XvfbServer& server, bool sharedMemory) {
    std::string error;
    auto backend = backend::x11::Open({server.display(), sharedMemory}, &error);
    EXPECT_TRUE(backend) << error;
    return backend;
}

NativeId ShowTopLevel(Backend& backend, const BRect& rect, const std::string& title = "test") {
    WindowSpec request;
    request.x = rect.x;
    request.y = rect.y;
    request.width = rect.w;
    request.height = rect.h;
    request.title = title;
    const NativeId id = backend.CreateWindow(request);
    EXPECT_NE(id, 0u);
    backend.ShowWindow(id, true);
    EXPECT_TRUE(WaitFor(
        backend, [&](const Event& e) { return e.type == EventType::Expose && e.window == id; },
        nullptr));
    return id;
}

int Channel(std::uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }

struct DepthCase {
    int depth;
    int tolerance;  // per channel: half a step of the narrowest channel, and rounding
};

class X11Depths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(X11Depths, PresentedPixelsReachTheScreenThroughTheVisualsMasks) {
    if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xwd"))
        GTEST_SKIP() << "Xvfb or xwd is not installed";
    const DepthCase param = GetParam();
    test_support::XvfbServer server(320, 240, param.depth);
    ASSERT_TRUE(server.running()) << server.error();
    for (bool sharedMemory : {true, false}) {
        auto backend = OpenOn(server, sharedMemory);
        ASSERT_TRUE(backend);
        const BRect rect{20, 10, 96, 64};
        const NativeId id = ShowTopLevel(*backend, rect);
        backend::PixelBuffer buffer = backend->WindowBuffer(id);
        ASSERT_EQ(buffer.width, rect.w);
        // Every channel sweeps its range on its own, so a swapped or shifted mask shows.
        auto colour = [](int x, int y) {
            return std::uint32_t((x * 8) & 0xFF) << 16 | std::uint32_t((y * 4) & 0xFF) << 8 |
                   std::uint32_t((255 - x * 3) & 0xFF);
        };
        for (int y = 0; y < buffer.height; ++y)
            for (int x = 0; x < buffer.width; ++x)
                buffer.pixels[std::size_t(y) * std::size_t(buffer.stride) + std::size_t(x)] =
                    colour(x, y);
        const BRect all{0, 0, rect.w, rect.h};
        backend->Present(id, &all, 1);
        backend->Flush();

        test_support::Image root;
        std::string error;
        ASSERT_TRUE(test_support::CaptureRoot(server.display(), &root, &error)) << error;
        std::vector<std::uint32_t> captured(std::size_t(rect.w) * std::size_t(rect.h));
        ASSERT_TRUE(backend->CaptureScreen(rect.x, rect.y, rect.w, rect.h, captured.data()));
        int worst = 0, worstCaptured = 0;
        for (int y = 0; y < rect.h; ++y)
            for (int x = 0; x < rect.w; ++x) {
                const std::uint32_t want = colour(x, y);
                const std::uint32_t shown = root.At(rect.x + x, rect.y + y);
                const std::uint32_t back = captured[std::size_t(y) * std::size_t(rect.w) + x];
                for (int shift : {16, 8, 0}) {
                    worst = std::max(worst, std::abs(Channel(want, shift) - Channel(shown, shift)));
                    worstCaptured = std::max(worstCaptured,
                                             std::abs(Channel(want, shift) - Channel(back, shift)));
                }
            }
        EXPECT_LE(worst, param.tolerance)
            << "depth " << param.depth << (sharedMemory ? ", shared memory" : ", XPutImage");
        EXPECT_LE(worstCaptured, param.tolerance) << "depth " << param.depth;
        backend->DestroyWindow(id);
        backend->Flush();
    }
}

INSTANTIATE_TEST_SUITE_P(TrueColour, X11Depths,
                         ::testing::Values(DepthCase{16, 5}, DepthCase{30, 1}, DepthCase{24, 0}),
                         [](const auto& info) {
                             return "Depth" + std::to_string(info.param.depth);
                         });

class X11Hosting : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xprop"))
            GTEST_SKIP() << "Xvfb or xprop is not installed";
        server = std::make_unique<test_support::XvfbServer>(400, 300, 24);
        ASSERT_TRUE(server->running()) << server->error();
    }
    std::string Properties(NativeId id) {
        return test_support::RunCommand({"xprop", "-id", std::to_string(id)}, server->display())
            .output;
    }
    std::unique_ptr<test_support::XvfbServer> server;
};

TEST_F(X11Hosting, OurWindowsNameTheProgramItsProcessAndItsMachine) {
    auto backend = OpenOn(*server, true);
    ASSERT_TRUE(backend);
    WindowSpec untitled;
    untitled.width = 400;
    untitled.height = 300;
    untitled.fullScreen = true;  // created, not shown: no grabs
    const NativeId full = backend->CreateWindow(untitled);
    WindowSpec titled;
    titled.width = 100;
    titled.height = 80;
    titled.title = "Orvandel Settings";
    const NativeId dialog = backend->CreateWindow(titled);
    ASSERT_NE(full, 0u);
    ASSERT_NE(dialog, 0u);
    backend->Flush();

    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const std::string pid = std::to_string(getpid());
    for (NativeId id : {full, dialog}) {
        const std::string text = Properties(id);
        EXPECT_NE(text.find("WM_CLASS(STRING) = \"orvandel\", \"Orvandel\""), std::string::npos)
            << text;
        EXPECT_NE(text.find("_NET_WM_PID(CARDINAL) = " + pid), std::string::npos) << text;
        EXPECT_NE(text.find("WM_CLIENT_MACHINE(STRING) = \"" + std::string(host) + "\""),
                  std::string::npos)
            << text;
    }
    const std::string fullText = Properties(full);
    EXPECT_NE(fullText.find("WM_NAME(STRING) = \"Orvandel\""), std::string::npos) << fullText;
    EXPECT_NE(fullText.find("_NET_WM_NAME(UTF8_STRING) = \"Orvandel\""), std::string::npos)
        << fullText;
    EXPECT_NE(Properties(dialog).find("WM_NAME(STRING) = \"Orvandel Settings\""),
              std::string::npos);
}

TEST_F(X11Hosting, AForeignParentsNewSizeArrivesAsOneEvent) {
    auto host = OpenOn(*server, true);  // stands for the screen-saver host
    auto backend = OpenOn(*server, true);
    ASSERT_TRUE(host && backend);
    const NativeId parent = ShowTopLevel(*host, {10, 10, 120, 90}, "host");
    WindowSpec request;
    request.width = 120;
    request.height = 90;
    request.foreignParent = parent;
    const NativeId child = backend->CreateWindow(request);
    ASSERT_NE(child, 0u);
    backend->ShowWindow(child, true);
    backend->Flush();
    for (int step = 1; step <= 5; ++step) host->MoveWindow(parent, 10, 10, 120 + 20 * step, 150);
    host->Flush();
    usleep(200 * 1000);
    Event resized;
    ASSERT_TRUE(WaitFor(
        *backend, [&](const Event& e) { return e.type == EventType::Resized; }, &resized));
    EXPECT_EQ(resized.window, parent);
    EXPECT_EQ(resized.rect.w, 220) << "the newest size of the burst";
    EXPECT_EQ(resized.rect.h, 150);
    EXPECT_FALSE(WaitFor(
        *backend, [&](const Event& e) { return e.type == EventType::Resized; }, nullptr, 300))
        << "the burst is one event";
}

}  // namespace
