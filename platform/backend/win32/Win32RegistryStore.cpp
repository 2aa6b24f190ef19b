// Win32 backend: the current user's settings in the system registry (HKEY_CURRENT_USER), with
// the same value names and types as the settings file of Linux. Text values are UTF-8 above this
// file and UTF-16 in the registry.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/backend/SettingsStore.h"
#include "platform/backend/win32/Win32Headers.h"
#include "platform/backend/win32/Win32Text.h"

namespace backend::win32 {

namespace {

// The key that stands for HKEY_CURRENT_USER: the user's own, or the key under it that
// ORVANDEL_REGISTRY_ROOT names, so that tests (and test programs run side by side) each keep
// their settings apart. Read at each call, as the file store reads ORVANDEL_REGISTRY.
std::wstring RootedPath(std::string_view keyPath) {
    const char* root = std::getenv("ORVANDEL_REGISTRY_ROOT");
    if (!root || !*root) return WideText(keyPath);
    // The stand-in root, with the Software key that every user's HKEY_CURRENT_USER has, made at
    // its first use.
    static std::string made;
    if (made != root) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, WideText(std::string(root) + "\\Software").c_str(),
                            0, nullptr, 0, KEY_READ, nullptr, &key, nullptr) == ERROR_SUCCESS) {
            RegCloseKey(key);
            made = root;
        }
    }
    std::string path = root;
    if (!keyPath.empty()) path.append("\\").append(keyPath);
    return WideText(path);
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

StoreStatus StatusOf(LSTATUS error) {
    switch (error) {
        case ERROR_SUCCESS:
            return StoreStatus::Ok;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return StoreStatus::NotFound;
        case ERROR_BADDB:
        case ERROR_BADKEY:
        case ERROR_REGISTRY_CORRUPT:
            return StoreStatus::Corrupt;
        default:
            return StoreStatus::IoError;
    }
}

// An open key, closed when it goes.
class Key {
public:
    ~Key() {
        if (m_key) RegCloseKey(m_key);
    }
    HKEY* out() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

class RegistrySettingsStore final : public SettingsStore {
public:
    StoreStatus OpenKey(std::string_view keyPath) override {
        Key key;
        return StatusOf(
            RegOpenKeyExW(HKEY_CURRENT_USER, RootedPath(keyPath).c_str(), 0, KEY_READ, key.out()));
    }

    StoreStatus CreateKey(std::string_view keyPath, bool* created) override {
        Key key;
        DWORD disposition = 0;
        const LSTATUS error =
            RegCreateKeyExW(HKEY_CURRENT_USER, RootedPath(keyPath).c_str(), 0, nullptr, 0,
                            KEY_READ | KEY_WRITE, nullptr, key.out(), &disposition);
        if (created) *created = error == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY;
        return StatusOf(error);
    }

    StoreStatus QueryValue(std::string_view keyPath, std::string_view name,
                           StoredValue* value) override {
        Key key;
        if (const LSTATUS error = RegOpenKeyExW(HKEY_CURRENT_USER, RootedPath(keyPath).c_str(), 0,
                                                KEY_QUERY_VALUE, key.out());
            error != ERROR_SUCCESS)
            return StatusOf(error);
        const std::wstring valueName = WideText(name);
        std::vector<BYTE> data;
        DWORD type = 0;
        LSTATUS error = ERROR_MORE_DATA;
        // The value may grow between asking its size and reading it: ask again then.
        for (int attempt = 0; attempt < 4 && error == ERROR_MORE_DATA; ++attempt) {
            DWORD size = 0;
            error = RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size);
            if (error != ERROR_SUCCESS) break;
            data.resize(size);
            error = RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type,
                                     data.empty() ? nullptr : data.data(), &size);
            if (error == ERROR_SUCCESS) data.resize(size);
        }
        if (error != ERROR_SUCCESS) return StatusOf(error);
        value->type = type;
        if (IsText(type)) {
            // Every unit, the terminators among them: a list of strings keeps its closing empty
            // string, and a text stored without its terminator reads back without one.
            std::wstring text(data.size() / sizeof(wchar_t), L'\0');
            if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
            const std::string utf8 = Utf8Text(text);
            value->data.assign(utf8.begin(), utf8.end());
        } else {
            value->data.assign(data.begin(), data.end());
        }
        return StoreStatus::Ok;
    }

    StoreStatus SetValue(std::string_view keyPath, std::string_view name,
                         const StoredValue& value) override {
        Key key;
        if (const LSTATUS error =
                RegCreateKeyExW(HKEY_CURRENT_USER, RootedPath(keyPath).c_str(), 0, nullptr, 0,
                                KEY_SET_VALUE, nullptr, key.out(), nullptr);
            error != ERROR_SUCCESS)
            return StatusOf(error);
        const std::wstring valueName = WideText(name);
        if (IsText(value.type)) {
            const std::wstring text = WideText(std::string_view(
                reinterpret_cast<const char*>(value.data.data()), value.data.size()));
            return StatusOf(RegSetValueExW(key.get(), valueName.c_str(), 0, value.type,
                                           reinterpret_cast<const BYTE*>(text.c_str()),
                                           DWORD(text.size() * sizeof(wchar_t))));
        }
        return StatusOf(RegSetValueExW(key.get(), valueName.c_str(), 0, value.type,
                                       value.data.empty() ? nullptr : value.data.data(),
                                       DWORD(value.data.size())));
    }
};

}  // namespace

}  // namespace backend::win32

namespace backend {

std::unique_ptr<SettingsStore> CreateRegistrySettingsStore() {
    return std::make_unique<win32::RegistrySettingsStore>();
}

}  // namespace backend
