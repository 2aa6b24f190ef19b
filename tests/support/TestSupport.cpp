// Shared helpers of the test programs.
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/win/WinReg.h"
#include "platform/win/WinUser.h"
#include "saver/SavedSettings.h"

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

#ifdef _WIN32
namespace {

// On Windows the settings are in the registry, not in the file ORVANDEL_REGISTRY names: a test
// that points it at a private file gets a private key instead, named after that file.
void FollowStorePath(const char* name, const char* value) {
    if (std::string_view(name) != "ORVANDEL_REGISTRY") return;
    std::string key;
    if (value && *value) {
        key = "Software\\Orvandel tests\\";
        for (const char* c = value; *c; ++c)
            key += (*c == '\\' || *c == '/' || *c == ':') ? '_' : *c;
    }
    _putenv_s("ORVANDEL_REGISTRY_ROOT", key.c_str());
}

}  // namespace
#endif

void SetEnvironment(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name) != nullptr) return;
#ifdef _WIN32
    _putenv_s(name, value);
    FollowStorePath(name, value);
#else
    setenv(name, value, 1);
#endif
}

void UnsetEnvironment(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");  // an empty value removes the variable there
    FollowStorePath(name, "");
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

std::string SettingsStoreText(const std::string& storePath) {
#ifdef _WIN32
    (void)storePath;  // the private key SetEnvironment chose for it stands in for the file
    using namespace settings;
    const std::string keyPath = std::string("Software\\Brackwyn\\Orvandel\\") + kSection;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::string text = "[HKEY_CURRENT_USER\\" + keyPath + "]\r\n";
    for (const char* name :
         {kBackground, kMovement, kUfoCount, kType1, kType2, kType3, kType4, kStars}) {
        DWORD value = 0, size = sizeof value, type = 0;
        if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD)
            continue;
        char line[64];
        std::snprintf(line, sizeof line, "\"%s\"=dword:%08lx\r\n", name, (unsigned long)value);
        text += line;
    }
    RegCloseKey(key);
    return text;
#else
    std::ifstream in(storePath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
#endif
}

}  // namespace test_support
