// Shared set-up of the saver tests: a headless screen with a fake clock, a private settings store
// with an application object over it, a reference copy of the scene's random draws, and a way to
// drain the message queue (quit messages included) between tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/afx/CWinApp.h"
#include "platform/win/WinUser.h"
#include "saver/FullScreenWnd.h"
#include "tests/support/TestSupport.h"

namespace saver_test {

// Points ORVANDEL_REGISTRY at a store file in a private temporary folder for its lifetime.
class TempSettingsStore {
public:
    TempSettingsStore() {
        m_dir = test_support::MakeTempFolder("orvandel-saver");
        if (const char* old = std::getenv("ORVANDEL_REGISTRY")) m_old = old;
        test_support::SetEnvironment("ORVANDEL_REGISTRY", (m_dir + "/user.reg").c_str(), 1);
    }
    ~TempSettingsStore() {
        if (m_old) {
            test_support::SetEnvironment("ORVANDEL_REGISTRY", m_old->c_str(), 1);
        } else {
            test_support::UnsetEnvironment("ORVANDEL_REGISTRY");
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    TempSettingsStore(const TempSettingsStore&) = delete;
    TempSettingsStore& operator=(const TempSettingsStore&) = delete;

private:
    std::string m_dir;
    std::optional<std::string> m_old;
};

// The application object the scene reads its settings through, under the maker's key.
class SettingsApp : public CWinApp {
public:
    SettingsApp() : CWinApp("Orvandel") { SetRegistryKey("Brackwyn"); }
    void Store(const char* name, int value) { WriteProfileInt("Settings", name, value); }
};

// The scene's random draws replayed from the same seed: lo + rand() % (hi - lo + 1).
class ReferenceDraws {
public:
    explicit ReferenceDraws(unsigned seed) { std::srand(seed); }
    int operator()(int lo, int hi) { return lo + std::rand() % (hi - lo + 1); }
    void Skip(int count) {
        for (int i = 0; i < count; ++i) std::rand();
    }
    // The generator's next value. The generator is shared: take the program's next value before
    // constructing the reference, then compare; equal values mean equally many draws.
    static int Next() { return std::rand(); }
};

// Dispatches everything queued, quit messages included, so that no test sees another's.
inline void DrainMessages() {
    while (test_support::PumpMessages() > 0) {
    }
}

// A fresh headless screen, settings store and application object for each test. The generator
// is seeded from the fake clock, which starts at kSeed.
class SaverFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t kSeed = 4242;
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    SaverFixture() : screen(kScreenWidth, kScreenHeight, kSeed) {
        g_bFirstCursorSeen = 0;
        g_ptFirstCursor = CPoint(0, 0);
    }
    ~SaverFixture() override {
        for (HWND h : windowsToDestroy) {
            if (::IsWindow(h)) ::DestroyWindow(h);
        }
        DrainMessages();
    }

    TempSettingsStore store;
    test_support::HeadlessScreen screen;
    SettingsApp app;
    std::vector<HWND> windowsToDestroy;
};

}  // namespace saver_test
