// The registry functions over the settings file of Linux: what each change writes into the file,
// a malformed file, and where the file lives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/win/WinReg.h"
#include "platform/win/registry/RegistryStore.h"
#include "tests/platform/win/registry/RegistryTestFolder.h"
#include "tests/platform/win/registry/StoredForms.h"
#include "tests/support/TestSupport.h"

using namespace win::registry;

namespace {

constexpr const char* kSettings = "Software\\Brackwyn\\Orvandel\\Settings";
constexpr const char* kSettingsSection =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n";

class WinRegFileTest : public ::testing::Test {
protected:
    HKEY Create(const char* path, DWORD access = KEY_ALL_ACCESS) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 access, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    RegistryTestFolder folder;
};

TEST_F(WinRegFileTest, OnlyCreatingAKeyMakesTheFile) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // The top key for application settings is always there, without a file.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_FALSE(folder.ReadStore());

    RegCloseKey(Create(kSettings));
    RegCloseKey(Create("SOFTWARE\\brackwyn\\orvandel\\SETTINGS"));
    EXPECT_EQ(folder.ReadStore(), std::string(kSettingsSection) + "\n");
}

class WinRegFileFormTest : public WinRegFileTest,
                           public ::testing::WithParamInterface<registry_test::StoredForm> {};

// Every value takes the line shown here in the file.
TEST_P(WinRegFileFormTest, ValueTakesItsLineInTheFile) {
    const registry_test::StoredForm& form = GetParam();
    HKEY key = Create(kSettings);
    ASSERT_EQ(RegSetValueEx(key, "V", 0, form.type, form.data.data(), DWORD(form.data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(folder.ReadStore(), kSettingsSection + form.line + "\n\n");
}

INSTANTIATE_TEST_SUITE_P(Types, WinRegFileFormTest,
                         ::testing::ValuesIn(registry_test::StoredForms()),
                         registry_test::FormName);

TEST_F(WinRegFileTest, ValueNamesKeepTheirFirstSpelling) {
    HKEY key = Create(kSettings);
    const DWORD one = 1;
    const DWORD two = 2;
    ASSERT_EQ(RegSetValueEx(key, "UfoCount", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "UFOCOUNT", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4),
              ERROR_SUCCESS);
    // The unnamed value is the key's default value, written as "@".
    ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(folder.ReadStore(), std::string(kSettingsSection) +
                                      "\"UfoCount\"=dword:00000002\n"
                                      "@=dword:00000001\n\n");
}

TEST_F(WinRegFileTest, RefusedNamesLeaveTheFileAsItWas) {
    HKEY key = nullptr;
    for (const char* bad : {"\\Software", "Soft\nware"})
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, bad, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                 &key, nullptr),
                  ERROR_INVALID_PARAMETER)
            << bad;
    EXPECT_FALSE(folder.ReadStore());
    key = Create(kSettings);
    const DWORD one = 1;
    EXPECT_EQ(
        RegSetValueEx(key, "Two\nLines", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
        ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
    EXPECT_EQ(folder.ReadStore(), std::string(kSettingsSection) + "\n");
}

TEST_F(WinRegFileTest, AMalformedStoreReadsAsEmptyAndRefusesWrites) {
    const std::string broken =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
        "\"UfoCount\"=dword:00000005\n"
        "\"Blob\"=hex:0q\n";
    folder.WriteStore(broken);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_BADDB);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(folder.ReadStore(), broken);
}

// Sets or clears one environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        value ? test_support::SetEnvironment(name, value, 1) : test_support::UnsetEnvironment(name);
    }
    ~ScopedEnv() {
        m_old ? test_support::SetEnvironment(m_name, m_old->c_str(), 1)
              : test_support::UnsetEnvironment(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST_F(WinRegFileTest, TheStoreFileIsFoundThroughTheEnvironment) {
    struct Case {
        const char* registry;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    for (const Case& c :
         {Case{"/x/own.reg", "/cfg", "/home/u", "/x/own.reg"},
          Case{"", "/cfg", "/home/u", "/cfg/orvandel/user.reg"},
          Case{nullptr, "/cfg", "/home/u", "/cfg/orvandel/user.reg"},
          Case{nullptr, nullptr, "/home/u", "/home/u/.config/orvandel/user.reg"},
          Case{nullptr, "", "/home/u", "/home/u/.config/orvandel/user.reg"},
          Case{nullptr, "relative", "/home/u", "/home/u/.config/orvandel/user.reg"}}) {
        ScopedEnv registry("ORVANDEL_REGISTRY", c.registry);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(RegistryStore::CurrentUserPath(), c.expected);
    }

    // Missing folders on the way to the file are made, private to the user.
    const std::string config = folder.Dir() + "/xdg";
    ScopedEnv registry("ORVANDEL_REGISTRY", nullptr);
    ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
    RegCloseKey(Create(kSettings));
    EXPECT_TRUE(std::filesystem::is_regular_file(config + "/orvandel/user.reg"));
    EXPECT_EQ(RegistryTestFolder::Mode(config), 0700u);
    EXPECT_EQ(RegistryTestFolder::Mode(config + "/orvandel"), 0700u);
}

}  // namespace
