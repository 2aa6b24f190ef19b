#include "platform/win/WinReg.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/win/registry/RegistryStore.h"
#include "platform/win/registry/UserSettingsStore.h"

using win::registry::RegistryStatus;
using win::registry::RegistryStore;
using win::registry::RegistryValue;

namespace {

// An open key: its path below HKEY_CURRENT_USER and the access it was opened with.
struct OpenKey {
    std::string path;
    DWORD access = 0;
};

class KeyTable {
public:
    std::optional<OpenKey> Find(HKEY key) {
        if (key == HKEY_CURRENT_USER) {
            return OpenKey{{}, KEY_ALL_ACCESS};
        }
        std::lock_guard guard(m_mutex);
        const auto it = m_keys.find(std::uintptr_t(key));
        if (it == m_keys.end()) return std::nullopt;
        return it->second;
    }

    HKEY Add(OpenKey key) {
        std::lock_guard guard(m_mutex);
        const std::uintptr_t id = m_next++;
        m_keys.emplace(id, std::move(key));
        return reinterpret_cast<HKEY>(id);
    }

    bool Remove(HKEY key) {
        std::lock_guard guard(m_mutex);
        return m_keys.erase(std::uintptr_t(key)) == 1;
    }

private:
    std::mutex m_mutex;
    std::map<std::uintptr_t, OpenKey> m_keys;
    std::uintptr_t m_next = 0x1000;
};

KeyTable& Keys() {
    static KeyTable table;
    return table;
}

backend::SettingsStore& CurrentUserStore() { return win::registry::UserSettingsStore(); }

// A key name is one or more non-empty names separated by backslashes; control characters would
// break the store's line format.
bool IsValidName(std::string_view name) {
    return std::none_of(name.begin(), name.end(), [](char c) { return BYTE(c) < 0x20; });
}

std::optional<std::string> JoinPath(const std::string& base, const char* subKey) {
    const std::string_view sub = subKey ? subKey : "";
    if (sub.empty()) {
        return base;
    }
    if (!IsValidName(sub) || sub.front() == '\\' || sub.back() == '\\' ||
        sub.find("\\\\") != std::string_view::npos) {
        return std::nullopt;
    }
    return base.empty() ? std::string(sub) : base + "\\" + std::string(sub);
}

LSTATUS ReadError(RegistryStatus status) {
    // A malformed store reads as one that holds nothing.
    return status == RegistryStatus::Ok ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LSTATUS WriteError(RegistryStatus status) {
    switch (status) {
        case RegistryStatus::Ok:
            return ERROR_SUCCESS;
        case RegistryStatus::NotFound:
            return ERROR_FILE_NOT_FOUND;
        case RegistryStatus::Corrupt:
            return ERROR_BADDB;
        case RegistryStatus::IoError:
        case RegistryStatus::Busy:
            break;
    }
    return ERROR_ACCESS_DENIED;
}

}  // namespace

LSTATUS RegCreateKeyEx(HKEY key, const char* subKey, DWORD, char*, DWORD, DWORD samDesired, void*,
                       HKEY* result, DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::optional<OpenKey> parent = Keys().Find(key);
    if (!parent) return ERROR_INVALID_HANDLE;
    std::optional<std::string> path = JoinPath(parent->path, subKey);
    if (!path) return ERROR_INVALID_PARAMETER;

    bool created = false;
    if (const RegistryStatus status = CurrentUserStore().CreateKey(*path, &created);
        status != RegistryStatus::Ok) {
        return WriteError(status);
    }
    *result = Keys().Add(OpenKey{std::move(*path), samDesired});
    if (disposition) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyEx(HKEY key, const char* subKey, DWORD, DWORD samDesired, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::optional<OpenKey> parent = Keys().Find(key);
    if (!parent) return ERROR_INVALID_HANDLE;
    std::optional<std::string> path = JoinPath(parent->path, subKey);
    if (!path) return ERROR_INVALID_PARAMETER;

    if (const LSTATUS error = ReadError(CurrentUserStore().OpenKey(*path));
        error != ERROR_SUCCESS) {
        return error;
    }
    *result = Keys().Add(OpenKey{std::move(*path), samDesired});
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueEx(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data,
                        DWORD* cbData) {
    if (data && !cbData) return ERROR_INVALID_PARAMETER;
    const std::optional<OpenKey> open = Keys().Find(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!(open->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;

    RegistryValue value;
    if (const LSTATUS error =
            ReadError(CurrentUserStore().QueryValue(open->path, name ? name : "", &value));
        error != ERROR_SUCCESS) {
        return error;
    }
    if (type) *type = value.type;
    if (!cbData) return ERROR_SUCCESS;
    const DWORD size = DWORD(value.data.size());
    const DWORD room = *cbData;
    *cbData = size;
    if (!data) return ERROR_SUCCESS;
    if (room < size) return ERROR_MORE_DATA;
    std::copy(value.data.begin(), value.data.end(), data);
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueEx(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data,
                      DWORD cbData) {
    if (!data && cbData != 0) return ERROR_INVALID_PARAMETER;
    const std::optional<OpenKey> open = Keys().Find(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!(open->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    const std::string_view valueName = name ? name : "";
    if (!IsValidName(valueName)) return ERROR_INVALID_PARAMETER;

    RegistryValue value;
    value.type = type;
    value.data.assign(data, data + cbData);
    return WriteError(CurrentUserStore().SetValue(open->path, valueName, value));
}

LSTATUS RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    return Keys().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
