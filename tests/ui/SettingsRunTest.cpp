// The settings run as the program starts it ("/c"), over a private settings store: OK stores all
// eight values, Cancel stores nothing, not even the defaults it showed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SaverApp.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/DialogScript.h"

namespace {

using namespace dialog_test;

class SettingsRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("orvandel-ui-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_store = (m_dir / "user.reg").string();
        test_support::SetEnvironment("ORVANDEL_REGISTRY", m_store.c_str(), 1);
        m_app.InitApplication();
    }
    void TearDown() override {
        test_support::UnsetEnvironment("ORVANDEL_REGISTRY");
        std::filesystem::remove_all(m_dir);
    }
    BOOL StartSettings() {
        static char program[] = "orvandel", flag[] = "/c";
        static char* argv[] = {program, flag, nullptr};
        AfxSetCommandLine(2, argv);
        return m_app.InitInstance();
    }
    std::string StoreText() { return test_support::SettingsStoreText(m_store); }

    test_support::HeadlessScreen screen{1024, 768};
    std::filesystem::path m_dir;
    std::string m_store;
    CSaverApp m_app;
};

TEST_F(SettingsRun, OkStoresAllEightValues) {
    {
        Script script;
        script
            .Then([] {
                SetWindowText(Item(1003), "17");
                Click(1007);  // type 3 on
                Click(1000);  // desktop
                Click(1018);  // wrap
                SendMessage(Item(1014), TBM_SETPOS, TRUE, 600);
            })
            .Then([] { Key(VK_RETURN); });
        EXPECT_FALSE(StartSettings());
    }
    const std::string text = StoreText();
    for (const char* line :
         {"\"Background\"=dword:00000000", "\"Movement\"=dword:00000001",
          "\"UfoCount\"=dword:00000011", "\"Type1\"=dword:00000001", "\"Type2\"=dword:00000000",
          "\"Type3\"=dword:00000001", "\"Type4\"=dword:00000000", "\"Stars\"=dword:00000258"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(SettingsRun, CancelStoresNothing) {
    {
        Script script;
        script.Then([] { SetWindowText(Item(1003), "17"); }).Then([] { Key(VK_ESCAPE); });
        EXPECT_FALSE(StartSettings());
    }
    EXPECT_EQ(StoreText().find("dword"), std::string::npos) << StoreText();
}

}  // namespace
