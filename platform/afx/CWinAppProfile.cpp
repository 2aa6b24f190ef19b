// The application object's profile settings, kept in the registry under
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>.
#include <initializer_list>

#include "platform/afx/CWinApp.h"
#include "platform/afx/ProfileOverrides.h"
#include "platform/win/WinReg.h"

namespace {

constexpr DWORD kReadWrite = KEY_READ | KEY_WRITE;

// Opens the section's key, creating it and the two keys above it when they are missing. Without a
// registry key there is no place for settings, so nothing is opened.
HKEY OpenSectionKey(LPCTSTR registryKey, LPCTSTR profileName, LPCTSTR section) {
    if (!registryKey || !profileName || !section) {
        return nullptr;
    }
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, kReadWrite, &key) != ERROR_SUCCESS) {
        return nullptr;
    }
    for (LPCTSTR name : {registryKey, profileName, section}) {
        HKEY child = nullptr;
        const LSTATUS status = RegCreateKeyEx(key, name, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                              kReadWrite, nullptr, &child, nullptr);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS) {
            return nullptr;
        }
        key = child;
    }
    return key;
}

}  // namespace

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    if (!lpszEntry) {
        return UINT(nDefault);
    }
    if (UINT value = 0; AfxFindProfileOverride(lpszSection, lpszEntry, &value)) {
        return value;  // this run's override, above the store
    }
    HKEY key = OpenSectionKey(m_pszRegistryKey, m_pszProfileName, lpszSection);
    if (!key) {
        return UINT(nDefault);
    }
    // A value of more than 4 bytes does not fit and reads as missing; a shorter one (only
    // possible when the store was edited by other means) reads zero-extended, little-endian.
    BYTE data[4] = {};
    DWORD size = sizeof data;
    const LSTATUS status = RegQueryValueEx(key, lpszEntry, nullptr, nullptr, data, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        return UINT(nDefault);
    }
    return UINT(data[0]) | UINT(data[1]) << 8 | UINT(data[2]) << 16 | UINT(data[3]) << 24;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    if (!lpszEntry) {
        return FALSE;
    }
    HKEY key = OpenSectionKey(m_pszRegistryKey, m_pszProfileName, lpszSection);
    if (!key) {
        return FALSE;
    }
    const DWORD value = DWORD(nValue);
    const BYTE data[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    const LSTATUS status = RegSetValueEx(key, lpszEntry, 0, REG_DWORD, data, sizeof data);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? TRUE : FALSE;
}
