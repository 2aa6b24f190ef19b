// Shared helpers of the test programs.
#include "tests/support/TestSupport.h"

#include <cstdlib>

#include "platform/win/WinUser.h"

namespace test_support {

namespace {

// Environment defaults of every test program, set before any test runs; values given by the
// caller win.
const bool g_environmentDefaults = [] {
    setenv("ORVANDEL_BACKEND", "headless", 0);
#ifdef ORVANDEL_TEST_BINARY_DIR_DEFAULT
    setenv("ORVANDEL_TEST_BINARY_DIR", ORVANDEL_TEST_BINARY_DIR_DEFAULT, 0);
#endif
    return true;
}();

}  // namespace

HeadlessScreen::HeadlessScreen(int width, int height, std::uint32_t startTick) {
    auto screen = std::make_unique<backend::HeadlessBackend>(width, height);
    screen->UseFakeClock(startTick);
    m_backend = screen.get();
    m_previous = backend::Install(std::move(screen));
}

HeadlessScreen::~HeadlessScreen() { backend::Install(std::move(m_previous)); }

int PumpMessages(int limit) {
    int count = 0;
    MSG msg;
    while (count < limit && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ++count;
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return count;
}

bool RunFor(std::uint32_t ms) {
    backend::HeadlessBackend* screen = backend::Headless();
    if (!screen) return false;
    std::uint32_t end = screen->TickCount() + ms;
    MSG msg;
    while (std::int32_t(screen->TickCount() - end) < 0) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return false;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        screen->AdvanceClock(1);
    }
    return true;
}

}  // namespace test_support
