// The registry functions over the settings store of either system: key handles, size
// negotiation, every value type read back as written, value names and access rights.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win/WinReg.h"
#include "tests/platform/win/registry/RegistryTestFolder.h"
#include "tests/platform/win/registry/StoredForms.h"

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

    static DWORD ReadDword(HKEY key, const char* name) {
        DWORD value = 0, size = sizeof value, type = 0;
        EXPECT_EQ(
            RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS)
            << (name ? name : "(default)");
        EXPECT_EQ(type, DWORD(REG_DWORD));
        return value;
    }

    RegistryTestFolder folder;  // a private store for each test
};

TEST_F(WinRegTest, KeysOpenOnlyOnceCreatedAndIgnoreCase) {
    HKEY key = reinterpret_cast<HKEY>(std::uintptr_t(1));
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // The top key for application settings is always there.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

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

class WinRegStoredFormTest : public WinRegTest,
                             public ::testing::WithParamInterface<registry_test::StoredForm> {};

// Every value reads back as the same type and bytes, through a key opened anew.
TEST_P(WinRegStoredFormTest, ValueReadsBackExactly) {
    const registry_test::StoredForm& form = GetParam();
    HKEY key = Create(kSettings);
    ASSERT_EQ(RegSetValueEx(key, "V", 0, form.type, form.data.data(), DWORD(form.data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_SUCCESS);
    std::vector<BYTE> buffer(256, 0xcc);
    DWORD type = 0;
    DWORD size = DWORD(buffer.size());
    ASSERT_EQ(RegQueryValueEx(key, "V", nullptr, &type, buffer.data(), &size), ERROR_SUCCESS);
    buffer.resize(size);
    std::vector<BYTE> expected = form.data;
#ifdef _WIN32
    // The system's registry ends a text stored without its terminator with one.
    if (form.type == REG_SZ && !expected.empty() && expected.back() != 0) expected.push_back(0);
#endif
    EXPECT_EQ(type, form.type);
    EXPECT_EQ(buffer, expected);
    RegCloseKey(key);
}

INSTANTIATE_TEST_SUITE_P(Types, WinRegStoredFormTest,
                         ::testing::ValuesIn(registry_test::StoredForms()),
                         registry_test::FormName);

TEST_F(WinRegTest, ValueNamesIgnoreCaseAndTheUnnamedValueIsTheKeys) {
    HKEY key = Create(kSettings);
    const DWORD one = 1;
    const DWORD two = 2;
    ASSERT_EQ(RegSetValueEx(key, "UfoCount", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "UFOCOUNT", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(ReadDword(key, "ufocount"), 2u);
    EXPECT_EQ(ReadDword(key, "UfoCount"), 2u);
    EXPECT_EQ(ReadDword(key, nullptr), 1u);
    EXPECT_EQ(ReadDword(key, ""), 1u);
    RegCloseKey(key);
}

TEST_F(WinRegTest, HandlesCarryTheirAccessAndDieWhenClosed) {
    HKEY readOnly = nullptr;
    RegCloseKey(Create(kSettings));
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

TEST_F(WinRegTest, MalformedKeyAndValueNamesAreRefused) {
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
    DWORD size = 4, value = 0;
    EXPECT_EQ(RegQueryValueEx(key, "Two\nLines", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                              &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

}  // namespace
