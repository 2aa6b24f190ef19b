// One change to the store: a key added, or a value set. Changes are kept as such, not as a
// changed document, so that a commit applies them to the file as it stands under the lock and
// keeps what other writers stored meanwhile.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/registry/RegistryDocument.h"

namespace win::registry {

struct RegistryChange {
    std::string keyPath;  // full ("HKEY_CURRENT_USER\...")
    bool setsValue = false;
    std::string name;
    RegistryValue value;

    static RegistryChange AddKey(std::string keyPath) {
        return {std::move(keyPath), false, {}, {}};
    }
    static RegistryChange SetValue(std::string keyPath, std::string_view name,
                                   RegistryValue value) {
        return {std::move(keyPath), true, std::string(name), std::move(value)};
    }

    // True when the document changed.
    bool ApplyTo(RegistryDocument& document) const {
        if (!setsValue) return document.AddKey(keyPath);
        const RegistryValue* old = document.FindValue(keyPath, name);
        if (old && *old == value) return false;
        document.SetValue(keyPath, name, value);
        return true;
    }
};

}  // namespace win::registry
