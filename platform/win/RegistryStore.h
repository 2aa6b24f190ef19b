// The HKEY_CURRENT_USER store: one registry export file, changed only in whole transactions.
// A change takes an exclusive lock on "<file>.lock", re-reads the file, applies itself, writes a
// temporary file in the same folder, syncs it and renames it over the store, so that a writer
// killed at any moment leaves the old or the new file and concurrent writers lose nothing. A file
// that cannot be read or parsed reads as holding nothing and is never written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/win/RegistryDocument.h"

enum class RegistryStatus {
    Ok,
    NotFound,  // No such key or value.
    Corrupt,   // The file is unreadable or malformed; it is left untouched.
    IoError,   // The change could not be saved; the old file stands.
};

class RegistryStore {
public:
    // The store at an explicit file path.
    explicit RegistryStore(std::string path);

    // `$ORVANDEL_REGISTRY`, else `$XDG_CONFIG_HOME/orvandel/user.reg`, else
    // `$HOME/.config/orvandel/user.reg`; looked up at each call.
    static std::string CurrentUserPath();

    const std::string& Path() const { return m_path; }

    // Key paths are relative to HKEY_CURRENT_USER ("Software\Brackwyn"; empty for the root) and
    // must be made of non-empty names. The root and "Software" always exist, as on the platform.
    RegistryStatus OpenKey(std::string_view keyPath) const;

    // Opens the key or persists it as an empty section; `created` tells which happened.
    RegistryStatus CreateKey(std::string_view keyPath, bool* created);

    RegistryStatus QueryValue(std::string_view keyPath, std::string_view name,
                              RegistryValue* value) const;

    RegistryStatus SetValue(std::string_view keyPath, std::string_view name,
                            const RegistryValue& value);

private:
    // Reads and parses the file without a lock: writers replace it by rename, so a reader sees
    // one whole version. A missing file is an empty document.
    RegistryStatus Load(RegistryDocument* document) const;

    // One locked read-modify-write; `change` returns whether the document changed.
    RegistryStatus Modify(const std::function<bool(RegistryDocument&)>& change);

    RegistryStatus Save(const RegistryDocument& document) const;

    std::string m_path;
};
