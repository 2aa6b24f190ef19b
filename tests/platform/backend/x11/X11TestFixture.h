// The X11 backend's tests share this: a private Xvfb for the suite, the backend opened on it,
// shown windows, patterned pixels, and waiting for events.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Factory.h"
#include "tests/support/XvfbServer.h"

// A named namespace, not an anonymous one: the suite's tests live in several files and gtest
// wants one fixture class for all of them.
namespace x11_test {

using backend::Backend;
using backend::BRect;
using backend::Event;
using backend::EventType;
using backend::NativeId;
using backend::PixelBuffer;
using backend::WindowSpec;
using test_support::XvfbServer;

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// A pixel value that differs between neighbours and between the two seeds.
inline std::uint32_t Pattern(int x, int y, int seed) {
    return (std::uint32_t(x * 7 + seed * 91) & 0xFF) << 16 |
           (std::uint32_t(y * 5 + seed * 37) & 0xFF) << 8 |
           (std::uint32_t(x + y + seed * 53) & 0xFF);
}

inline void Fill(const PixelBuffer& buffer, const std::function<std::uint32_t(int, int)>& colour) {
    for (int y = 0; y < buffer.height; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            buffer.pixels[std::size_t(y) * std::size_t(buffer.stride) + std::size_t(x)] =
                colour(x, y);
        }
    }
}

inline std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", value);
    return text;
}

inline std::string IdText(NativeId id) { return std::to_string(id); }

// Reads events until `accept` takes one or timeoutMs passes; the others are dropped.
inline bool WaitFor(Backend& backend, const std::function<bool(const Event&)>& accept, Event* found,
                    int timeoutMs = 3000) {
    const long long deadline = test_support::MonotonicMs() + timeoutMs;
    for (;;) {
        const long long left = deadline - test_support::MonotonicMs();
        if (left <= 0) {
            return false;
        }
        Event event;
        if (backend.NextEvent(&event, int(left)) && accept(event)) {
            if (found != nullptr) *found = event;
            return true;
        }
    }
}

inline bool WaitForType(Backend& backend, EventType type, NativeId window, Event* found = nullptr,
                        int timeoutMs = 3000) {
    return WaitFor(
        backend, [&](const Event& e) { return e.type == type && e.window == window; }, found,
        timeoutMs);
}

// Every event that arrives until none has come for quietMs.
inline std::vector<Event> Drain(Backend& backend, int quietMs = 150) {
    std::vector<Event> events;
    Event event;
    while (backend.NextEvent(&event, quietMs)) {
        events.push_back(event);
    }
    return events;
}

class X11BackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (test_support::XvfbAvailable()) {
            s_server = new XvfbServer(kScreenWidth, kScreenHeight, 24);
        }
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override {
        if (!test_support::XvfbAvailable()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_TRUE(s_server->running()) << s_server->error();
    }

    static std::unique_ptr<Backend> Open(bool sharedMemory = true) {
        std::string error;
        auto backend = backend::x11::Open({s_server->display(), sharedMemory}, &error);
        EXPECT_TRUE(backend) << error;
        return backend;
    }

    static std::unique_ptr<Backend> OpenOrDie(bool sharedMemory = true) {
        auto backend = Open(sharedMemory);
        if (!backend) std::abort();
        return backend;
    }

    // A shown top-level window whose first Expose has arrived, so presents reach the screen.
    static NativeId ShowTopLevel(Backend& backend, const BRect& rect,
                                 const std::string& title = "test") {
        WindowSpec request;
        request.x = rect.x;
        request.y = rect.y;
        request.width = rect.w;
        request.height = rect.h;
        request.title = title;
        const NativeId id = backend.CreateWindow(request);
        EXPECT_NE(id, 0u);
        backend.ShowWindow(id, true);
        EXPECT_TRUE(WaitForType(backend, EventType::Expose, id));
        return id;
    }

    static std::vector<std::uint32_t> Capture(Backend& backend, const BRect& rect) {
        std::vector<std::uint32_t> pixels(std::size_t(rect.w) * std::size_t(rect.h), 0xDEADBEEF);
        EXPECT_TRUE(backend.CaptureScreen(rect.x, rect.y, rect.w, rect.h, pixels.data()));
        return pixels;
    }

    static inline XvfbServer* s_server = nullptr;
};

}  // namespace x11_test
