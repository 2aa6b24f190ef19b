// The current user's settings store (HKEY_CURRENT_USER) as the registry functions see it: keys by
// path, values by name with their registry type and raw bytes. On Linux the platform keeps it in
// a registry export file; on Windows it is the system's registry (backend/win32).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace backend {

enum class StoreStatus {
    Ok,
    NotFound,  // No such key or value.
    Corrupt,   // The store is unreadable or malformed; it is left untouched.
    IoError,   // The change could not be saved; the old contents stand.
    Busy,      // Another process held the store for the whole wait; nothing was changed.
};

// One value's registry type and raw data bytes (REG_DWORD data is 4 little-endian bytes, REG_SZ
// data is the UTF-8 text with its terminating NUL).
struct StoredValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;

    bool operator==(const StoredValue&) const = default;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Key paths are relative to HKEY_CURRENT_USER ("Software\Brackwyn"; empty for the root),
    // UTF-8, made of non-empty names separated by backslashes.
    virtual StoreStatus OpenKey(std::string_view keyPath) = 0;
    // Opens the key or makes it; `created` tells which happened.
    virtual StoreStatus CreateKey(std::string_view keyPath, bool* created) = 0;
    virtual StoreStatus QueryValue(std::string_view keyPath, std::string_view name,
                                   StoredValue* value) = 0;
    virtual StoreStatus SetValue(std::string_view keyPath, std::string_view name,
                                 const StoredValue& value) = 0;
};

// The system registry's HKEY_CURRENT_USER. Defined by the Win32 backend only.
std::unique_ptr<SettingsStore> CreateRegistrySettingsStore();

}  // namespace backend
