// The application object: switch matching, the preview handle, start-up choices that end at
// once, and the settings run's reads and writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/RunModes.h"
#include "app/SaverApp.h"
#include "app/Settings.h"
#include "tests/support/TestSupport.h"

namespace {

struct SwitchCase {
    const char* arg;
    const char* letter;
    bool matches;
};

TEST(MatchSwitch, FirstCharacterAfterOneDashOrSlashSelects) {
    const SwitchCase cases[] = {
        {"/c", "c", true},      {"-C", "c", true},  {"c", "c", true},    {"/c:1234", "c", true},
        {"/config", "c", true}, {"/s", "s", true},  {"-S", "s", true},   {"S", "s", true},
        {"/saver", "s", true},  {"/p", "p", true},  {"/P", "p", true},   {"", "c", false},
        {"-", "s", false},      {"/", "s", false},  {"//s", "s", false}, {"--s", "s", false},
        {"/x", "s", false},     {"/a", "c", false}, {"-/s", "s", false}, {"x/s", "s", false},
        {"/s", "c", false},
    };
    for (const SwitchCase& c : cases) {
        EXPECT_EQ(CSaverApp::MatchSwitch(c.arg, c.letter) != FALSE, c.matches)
            << "argument \"" << c.arg << "\" against \"" << c.letter << "\"";
    }
}

TEST(MatchSwitch, NullArgumentsNeverMatch) {
    EXPECT_FALSE(CSaverApp::MatchSwitch(nullptr, "c"));
    EXPECT_FALSE(CSaverApp::MatchSwitch("/c", nullptr));
}

TEST(PreviewHandle, FollowsTheRuntimeConversionRules) {
    struct Case {
        const char* text;
        long value;
    } cases[] = {
        {"1234", 1234},
        {"  1234", 1234},
        {"\t+1234", 1234},
        {"-1234", -1234},
        {"12ab34", 12},
        {"abc", 0},
        {"", 0},
        {"+", 0},
        {"0x10", 0},
        {" - 5", 0},
        {"99999999999999999999999", LONG_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsePreviewHandle(c.text), c.value) << c.text;
    EXPECT_EQ(ParsePreviewHandle(nullptr), 0);
}

// The start-up reads argv through the framework; these cases must end without a window.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("orvandel-app-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_store = (m_dir / "user.reg").string();
        test_support::SetEnvironment("ORVANDEL_REGISTRY", m_store.c_str(), 1);
        m_app.InitApplication();  // the application's name comes from its string resource
    }
    void TearDown() override {
        test_support::UnsetEnvironment("ORVANDEL_REGISTRY");
        std::filesystem::remove_all(m_dir);
    }
    BOOL Start(std::vector<std::string> args) {
        m_args = std::move(args);
        m_argv.clear();
        for (std::string& a : m_args) m_argv.push_back(a.data());
        m_argv.push_back(nullptr);
        AfxSetCommandLine(int(m_args.size()), m_argv.data());
        return m_app.InitInstance();
    }
    std::string StoreText() { return test_support::SettingsStoreText(m_store); }

    std::filesystem::path m_dir;
    std::string m_store;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    CSaverApp m_app;
};

TEST_F(StartUp, UnknownSwitchesEndAtOnceWithoutAWindow) {
    test_support::HeadlessScreen screen;
    for (const char* arg : {"/x", "-", "//s", "--s", "/a", ""}) {
        EXPECT_FALSE(Start({"orvandel", arg})) << arg;
        EXPECT_EQ(m_app.m_pMainWnd, nullptr) << arg;
    }
    // Only the first argument chooses the mode, a hack switch after it included.
    for (const char* later : {"/s", "--window", "--root", "--help"}) {
        EXPECT_FALSE(Start({"orvandel", "/x", later})) << later;
        EXPECT_EQ(m_app.m_pMainWnd, nullptr) << later;
    }
    EXPECT_TRUE(screen.backend().WindowIds().empty());
}

TEST_F(StartUp, PreviewWithoutAUsableParentEndsWithoutAWindow) {
    test_support::HeadlessScreen screen;
    EXPECT_FALSE(Start({"orvandel", "/p"}));
    EXPECT_FALSE(Start({"orvandel", "/p", "0"}));
    EXPECT_FALSE(Start({"orvandel", "/p", "junk"}));
    EXPECT_FALSE(Start({"orvandel", "/p", "-77"}));
    EXPECT_FALSE(Start({"orvandel", "/p", "987654"}));  // names no window
    EXPECT_FALSE(Start({"orvandel", "/p", "99999999999999999999"}));
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_TRUE(screen.backend().WindowIds().empty());
}

TEST_F(StartUp, SettingsReadGivesTheDialogDefaultsAndCreatesOnlyKeys) {
    Start({"orvandel", "/x"});  // sets the maker's key without opening anything
    SettingsValues v = ReadDialogSettings(m_app);
    EXPECT_EQ(v.Background, 1);
    EXPECT_EQ(v.Movement, 0);
    EXPECT_EQ(v.UfoCount, 1);
    EXPECT_EQ(v.Type1, 1);
    EXPECT_EQ(v.Type2, 0);
    EXPECT_EQ(v.Type3, 0);
    EXPECT_EQ(v.Type4, 0);
    EXPECT_EQ(v.Stars, 250);
    std::string text = StoreText();
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("\"UfoCount\""), std::string::npos) << "a read must not create values";
}

TEST_F(StartUp, SettingsWriteStoresAllEightAndReadsThemBack) {
    Start({"orvandel", "/x"});
    SettingsValues v;
    v.Background = 0;
    v.Movement = 1;
    v.UfoCount = 40;
    v.Type1 = 0;
    v.Type2 = 1;
    v.Type3 = 1;
    v.Type4 = 0;
    v.Stars = 1000;
    WriteDialogSettings(m_app, v);
    SettingsValues back = ReadDialogSettings(m_app);
    EXPECT_EQ(back.Background, 0);
    EXPECT_EQ(back.Movement, 1);
    EXPECT_EQ(back.UfoCount, 40);
    EXPECT_EQ(back.Type1, 0);
    EXPECT_EQ(back.Type2, 1);
    EXPECT_EQ(back.Type3, 1);
    EXPECT_EQ(back.Type4, 0);
    EXPECT_EQ(back.Stars, 1000);
    std::string text = StoreText();
    EXPECT_NE(text.find("\"UfoCount\"=dword:00000028"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Stars\"=dword:000003e8"), std::string::npos) << text;
    // A new store lists the values in the order they were written: the settings run's order.
    std::size_t at = 0;
    for (const char* name : {"\"Background\"", "\"Movement\"", "\"UfoCount\"", "\"Type1\"",
                             "\"Type2\"", "\"Type3\"", "\"Type4\"", "\"Stars\""}) {
        const std::size_t found = text.find(name, at);
        ASSERT_NE(found, std::string::npos) << name << " missing or out of order\n" << text;
        at = found;
    }
}

}  // namespace
