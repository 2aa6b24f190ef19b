// WinReg: the registry functions over the settings store of HKEY_CURRENT_USER. A key handle names
// a key path; every call is one transaction on the store file.
#pragma once

#include "platform/win/WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using LSTATUS = LONG;

// The one predefined root; the store file holds this hive only.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(std::uintptr_t(0x80000001u)))

// ---- Value types ----
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// ---- Access rights ----
constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_NOTIFY = 0x0010;
constexpr DWORD KEY_READ = 0x00020019;
constexpr DWORD KEY_WRITE = 0x00020006;
constexpr DWORD KEY_ALL_ACCESS = 0x000F003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// ---- Results ----
constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
constexpr LSTATUS ERROR_MORE_DATA = 234;
constexpr LSTATUS ERROR_BADDB = 1009;  // The store file is malformed and left as it is.

// Opens the key, creating it and any missing keys above it. `disposition` (optional) receives
// REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
LSTATUS RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* cls, DWORD options,
                       DWORD samDesired, void* security, HKEY* result, DWORD* disposition);

// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
LSTATUS RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, DWORD samDesired, HKEY* result);

// Reads a value (a null or empty name is the key's default value). `cbData` gives the buffer's
// size and receives the data's size; a buffer too small gives ERROR_MORE_DATA. With no buffer
// only the type and size are returned.
LSTATUS RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                        DWORD* cbData);

// Stores a value, replacing any earlier one of that name.
LSTATUS RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                      DWORD cbData);

LSTATUS RegCloseKey(HKEY key);
