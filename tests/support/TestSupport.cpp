// Shared helpers of the test programs.
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/win/WinUser.h"

namespace test_support {

namespace {

// Environment defaults of every test program, set before any test runs; values given by the
// caller win.
const bool g_environmentDefaults = [] {
    SetEnvironment("ORVANDEL_BACKEND", "headless", 0);
#ifdef ORVANDEL_TEST_BINARY_DIR_DEFAULT
    SetEnvironment("ORVANDEL_TEST_BINARY_DIR", ORVANDEL_TEST_BINARY_DIR_DEFAULT, 0);
#endif
    return true;
}();

}  // namespace

void SetEnvironment(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name) != nullptr) return;
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

void UnsetEnvironment(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");  // an empty value removes the variable there
#else
    unsetenv(name);
#endif
}

std::string MakeTempFolder(const char* prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path dir =
            base / (std::string(prefix) + "-" + std::to_string(random() % 1000000000));
        if (!std::filesystem::create_directory(dir, error)) continue;
        const std::u8string path = dir.generic_u8string();
        return std::string(path.begin(), path.end());
    }
    return {};
}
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
