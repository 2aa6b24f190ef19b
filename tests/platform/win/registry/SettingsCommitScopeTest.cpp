// The writes made inside a settings commit scope: held back from the file until the outermost
// scope ends, yet seen by every read made inside the scope.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win/WinFramework.h"
#include "platform/win/WinReg.h"
#include "tests/platform/win/registry/RegistryTestFolder.h"

namespace {

constexpr const char* kSettings = "Software\\Brackwyn\\Orvandel\\Settings";

class SettingsCommitScopeTest : public ::testing::Test {
protected:
    static HKEY Create(const char* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    static void Set(HKEY key, const char* name, DWORD value) {
        EXPECT_EQ(RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                sizeof value),
                  ERROR_SUCCESS);
    }

    // The value as a fresh handle reads it, so that nothing the key handle holds can answer.
    static std::optional<DWORD> Read(const char* keyPath, const char* name) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        DWORD value = 0, size = sizeof value, type = 0;
        const LONG status =
            RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
        return value;
    }

    static bool KeyOpens(const char* keyPath) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    RegistryTestFolder folder;
};

TEST_F(SettingsCommitScopeTest, ReadsInsideTheScopeSeeItsWritesBeforeTheFileHasThem) {
    {
        const win::SettingsCommitScope outside;
        HKEY settings = Create(kSettings);
        Set(settings, "UfoCount", 10);
        Set(settings, "Stars", 500);
        RegCloseKey(settings);
    }
#ifndef _WIN32
    // Linux holds the writes back from the settings file; Windows writes its registry at once.
    const std::optional<std::string> before = folder.ReadStore();
    ASSERT_TRUE(before);
#endif

    {
        const win::SettingsCommitScope outer;
        HKEY settings = Create(kSettings);
        Set(settings, "UfoCount", 25);  // changes a value the file holds
        Set(settings, "Movement", 1);   // adds one it does not
        HKEY extra = Create("Software\\Brackwyn\\Orvandel\\Extra");
        Set(extra, "Kept", 7);
        RegCloseKey(extra);
        {
            const win::SettingsCommitScope inner;
            Set(settings, "Stars", 900);
        }
        RegCloseKey(settings);

#ifndef _WIN32
        EXPECT_EQ(folder.ReadStore(), before) << "nothing is written while the scope is open";
#endif
        EXPECT_EQ(Read(kSettings, "UfoCount"), 25u);
        EXPECT_EQ(Read(kSettings, "Movement"), 1u);
        EXPECT_EQ(Read(kSettings, "Stars"), 900u) << "an inner scope's write, held by the outer";
        EXPECT_TRUE(KeyOpens("Software\\Brackwyn\\Orvandel\\Extra")) << "a key made in the scope";
        EXPECT_EQ(Read("Software\\Brackwyn\\Orvandel\\Extra", "Kept"), 7u);
    }

#ifndef _WIN32
    const std::optional<std::string> after = folder.ReadStore();
    ASSERT_TRUE(after);
    EXPECT_NE(after->find("\"UfoCount\"=dword:00000019"), std::string::npos) << *after;
    EXPECT_NE(after->find("\"Movement\"=dword:00000001"), std::string::npos) << *after;
    EXPECT_NE(after->find("\"Stars\"=dword:00000384"), std::string::npos) << *after;
    EXPECT_NE(after->find("\"Kept\"=dword:00000007"), std::string::npos) << *after;
#endif
    EXPECT_EQ(Read("Software\\Brackwyn\\Orvandel\\Extra", "Kept"), 7u);
    EXPECT_EQ(Read(kSettings, "UfoCount"), 25u);
}

TEST_F(SettingsCommitScopeTest, ReadsInsideTheScopeSeeItsWritesWhenThereIsNoFileYet) {
    const win::SettingsCommitScope scope;
    HKEY settings = Create(kSettings);
    Set(settings, "UfoCount", 3);
    RegCloseKey(settings);
#ifndef _WIN32
    EXPECT_FALSE(folder.ReadStore());
#endif
    EXPECT_TRUE(KeyOpens(kSettings));
    EXPECT_EQ(Read(kSettings, "UfoCount"), 3u);
}

}  // namespace
