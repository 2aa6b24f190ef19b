// The registry functions: key handles, size negotiation, how each value type is stored in the
// file, access rights, and where the store file lives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/win/WinReg.h"
#include "platform/win/registry/RegistryStore.h"
#include "tests/platform/win/registry/RegistryTestFolder.h"
#include "tests/support/TestSupport.h"

using namespace win::registry;

namespace {

constexpr const char* kSettings = "Software\\Brackwyn\\Orvandel\\Settings";

class WinRegTest : public ::testing::Test {
protected:
    HKEY Create(const char* path, DWORD access = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 access, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }

    RegistryTestFolder folder;
};

TEST_F(WinRegTest, KeysOpenOnlyOnceCreatedAndIgnoreCase) {
    HKEY key = reinterpret_cast<HKEY>(std::uintptr_t(1));
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // The top key for application settings is always there, without a file.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_FALSE(folder.ReadStore());

    DWORD disposition = 0;
    HKEY settings = Create(kSettings, KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegCloseKey(settings), ERROR_SUCCESS);
    settings = Create("SOFTWARE\\brackwyn\\orvandel\\SETTINGS", KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegCloseKey(settings), ERROR_SUCCESS);

    // Keys above a created key exist too, and a subkey can be opened relative to its parent.
    HKEY brackwyn = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\Brackwyn", 0, KEY_READ, &brackwyn),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyEx(brackwyn, "Orvandel\\Settings", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(brackwyn), ERROR_SUCCESS);
    EXPECT_EQ(folder.ReadStore(),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n\n");
}

TEST_F(WinRegTest, QueryNegotiatesTheBufferSize) {
    HKEY key = Create(kSettings);
    const BYTE hello[] = "hello";
    ASSERT_EQ(RegSetValueEx(key, "Greeting", 0, REG_SZ, hello, sizeof hello), ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueEx(key, "Greeting", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 6u);

    BYTE buffer[16] = {};
    size = 3;
    EXPECT_EQ(RegQueryValueEx(key, "Greeting", nullptr, nullptr, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);

    size = sizeof buffer;
    ASSERT_EQ(RegQueryValueEx(key, "greeting", nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "hello");

    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, &type, buffer, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueEx(key, "Greeting", nullptr, &type, buffer, nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

struct StoredForm {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
    std::string line;  // How the value appears in the file.
};

class WinRegStoredFormTest : public WinRegTest, public ::testing::WithParamInterface<StoredForm> {};

// Every value reads back as the same type and bytes, through the file's text shown here.
TEST_P(WinRegStoredFormTest, ValueReadsBackExactly) {
    const StoredForm& form = GetParam();
    HKEY key = Create(kSettings);
    ASSERT_EQ(RegSetValueEx(key, "V", 0, form.type, form.data.data(), DWORD(form.data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);

    EXPECT_EQ(folder.ReadStore(),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n" +
                  form.line + "\n\n");

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_SUCCESS);
    std::vector<BYTE> buffer(256, 0xcc);
    DWORD type = 0;
    DWORD size = DWORD(buffer.size());
    ASSERT_EQ(RegQueryValueEx(key, "V", nullptr, &type, buffer.data(), &size), ERROR_SUCCESS);
    buffer.resize(size);
    EXPECT_EQ(type, form.type);
    EXPECT_EQ(buffer, form.data);
    RegCloseKey(key);
}

std::vector<BYTE> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::vector<BYTE> Counting(std::size_t n) {
    std::vector<BYTE> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = BYTE(i);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Types, WinRegStoredFormTest,
    ::testing::Values(
        StoredForm{"Dword", REG_DWORD, {0x0a, 0, 0, 0}, "\"V\"=dword:0000000a"},
        StoredForm{"DwordHighBit", REG_DWORD, {0x78, 0x56, 0x34, 0x92}, "\"V\"=dword:92345678"},
        StoredForm{"ShortDword", REG_DWORD, {1, 2, 3}, "\"V\"=hex(4):01,02,03"},
        StoredForm{"Text", REG_SZ, Bytes(std::string_view("a\\b\"c", 6)), "\"V\"=\"a\\\\b\\\"c\""},
        StoredForm{"EmptyText", REG_SZ, {0}, "\"V\"=\"\""},
        StoredForm{"TextOverTwoLines", REG_SZ, Bytes(std::string_view("a\nb", 4)),
                   "\"V\"=hex(1):61,0a,62,00"},
        StoredForm{"TextWithoutNul", REG_SZ, Bytes("ab"), "\"V\"=hex(1):61,62"},
        StoredForm{"EmptyBinary", REG_BINARY, {}, "\"V\"=hex:"},
        StoredForm{"MultiString", REG_MULTI_SZ, Bytes(std::string_view("a\0b\0\0", 5)),
                   "\"V\"=hex(7):61,00,62,00,00"},
        StoredForm{"LongBinary", REG_BINARY, Counting(30),
                   "\"V\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,"
                   "16,\\\n  17,18,19,1a,1b,1c,1d"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinRegTest, ValueNamesIgnoreCaseAndKeepTheirFirstSpelling) {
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
    EXPECT_EQ(folder.ReadStore(),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
              "\"UfoCount\"=dword:00000002\n"
              "@=dword:00000001\n\n");
}

TEST_F(WinRegTest, HandlesCarryTheirAccessAndDieWhenClosed) {
    HKEY readOnly = nullptr;
    Create(kSettings);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    const DWORD one = 1;
    const BYTE* data = reinterpret_cast<const BYTE*>(&one);
    EXPECT_EQ(RegSetValueEx(readOnly, "UfoCount", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);

    HKEY writeOnly = Create(kSettings, KEY_WRITE);
    EXPECT_EQ(RegSetValueEx(writeOnly, "UfoCount", 0, REG_DWORD, data, 4), ERROR_SUCCESS);
    DWORD size = 4;
    DWORD value = 0;
    EXPECT_EQ(RegQueryValueEx(writeOnly, "UfoCount", nullptr, nullptr,
                              reinterpret_cast<BYTE*>(&value), &size),
              ERROR_ACCESS_DENIED);

    EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueEx(readOnly, "UfoCount", 0, REG_DWORD, data, 4), ERROR_INVALID_HANDLE);
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyEx(readOnly, "Deeper", 0, KEY_READ, &child), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(writeOnly), ERROR_SUCCESS);
}

TEST_F(WinRegTest, NamesThatWouldBreakTheFileAreRefused) {
    HKEY key = nullptr;
    for (const char* bad : {"\\Software", "Software\\", "Software\\\\A", "Soft\nware", "A\rB"}) {
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, bad, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                 &key, nullptr),
                  ERROR_INVALID_PARAMETER)
            << bad;
    }
    key = Create(kSettings);
    const DWORD one = 1;
    EXPECT_EQ(
        RegSetValueEx(key, "Two\nLines", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
        ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
    EXPECT_EQ(folder.ReadStore(),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n\n");
}

TEST_F(WinRegTest, AMalformedStoreReadsAsEmptyAndRefusesWrites) {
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

TEST_F(WinRegTest, TheStoreFileIsFoundThroughTheEnvironment) {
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
