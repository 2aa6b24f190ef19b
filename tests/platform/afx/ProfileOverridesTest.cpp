// Profile overrides: reads see them above the store, case-insensitively; writes and the store
// never see them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/afx/CWinApp.h"
#include "platform/afx/ProfileOverrides.h"
#include "tests/support/TestSupport.h"

namespace {

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Orvandel") { SetRegistryKey("Brackwyn"); }
};

class ProfileOverrides : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("orvandel-overrides-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_store = (m_dir / "user.reg").string();
        test_support::SetEnvironment("ORVANDEL_REGISTRY", m_store.c_str(), 1);
    }
    void TearDown() override {
        AfxClearProfileOverrides();
        test_support::UnsetEnvironment("ORVANDEL_REGISTRY");
        std::filesystem::remove_all(m_dir);
    }
    std::string StoreText() { return test_support::SettingsStoreText(m_store); }

    std::filesystem::path m_dir;
    std::string m_store;
};

TEST_F(ProfileOverrides, ReadsSeeThemAboveTheStoreAndWritesNeverStoreThem) {
    TestApp app;
    ASSERT_TRUE(app.WriteProfileInt("Settings", "UfoCount", 7));
    ASSERT_TRUE(app.WriteProfileInt("Settings", "Stars", 250));
    AfxSetProfileOverride("Settings", "UfoCount", 33);
    AfxSetProfileOverride("settings", "TYPE2", 1);
    AfxSetProfileOverride("Settings", "Movement", -1);

    struct Case {
        const char* section;
        const char* entry;
        int fallback;
        UINT expected;
    } cases[] = {
        {"Settings", "UfoCount", 1, 33},  // over a stored value
        {"SETTINGS", "ufocount", 1, 33},  // names compare without case
        {"Settings", "Type2", 0, 1},      // over a missing value
        {"Settings", "Movement", 0, UINT(-1)},
        {"Settings", "Stars", 0, 250},  // no override: the store
        {"Settings", "Type3", 5, 5},    // neither: the default
        {"Other", "UfoCount", 9, 9},    // another section
    };
    for (const Case& c : cases)
        EXPECT_EQ(app.GetProfileInt(c.section, c.entry, c.fallback), c.expected)
            << c.section << "\\" << c.entry;

    // A write goes to the store and leaves the override in force for this run.
    ASSERT_TRUE(app.WriteProfileInt("Settings", "UfoCount", 8));
    EXPECT_EQ(app.GetProfileInt("Settings", "UfoCount", 1), 33u);
    const std::string text = StoreText();
    EXPECT_NE(text.find("\"UfoCount\"=dword:00000008"), std::string::npos) << text;
    EXPECT_EQ(text.find("Type2"), std::string::npos) << text;
    EXPECT_EQ(text.find("00000021"), std::string::npos) << "33 never reaches the store";

    AfxClearProfileOverrides();
    EXPECT_EQ(app.GetProfileInt("Settings", "UfoCount", 1), 8u);
    UINT value = 0;
    EXPECT_FALSE(AfxFindProfileOverride("Settings", "Type2", &value));
    EXPECT_FALSE(AfxFindProfileOverride(nullptr, "Type2", &value));
}

}  // namespace
