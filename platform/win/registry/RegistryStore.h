// The HKEY_CURRENT_USER store: one registry export file, changed only in whole transactions.
// A change takes an exclusive lock on "<file>.lock" (waiting about a second at most), re-reads the
// file, applies itself, writes a temporary file in the same folder, syncs it and renames it over
// the store, so that a writer killed at any moment leaves the old or the new file and concurrent
// writers lose nothing. A file that cannot be read or parsed reads as holding nothing and is never
// written. Reads use the parsed file for as long as its identity stays the same.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/SettingsStore.h"
#include "platform/win/registry/RegistryChange.h"
#include "platform/win/registry/RegistryDocument.h"

namespace win::registry {

// Ok, NotFound, Corrupt (the file is unreadable or malformed; it is left untouched), IoError (the
// change could not be saved; the old file stands), Busy (another process held the lock for the
// whole wait; nothing was changed).
using RegistryStatus = backend::StoreStatus;

class RegistryStore {
public:
    // The store at an explicit file path.
    explicit RegistryStore(std::string path);

    // `$ORVANDEL_REGISTRY`, else `$XDG_CONFIG_HOME/orvandel/user.reg`, else
    // `$HOME/.config/orvandel/user.reg`; looked up at each call.
    static std::string CurrentUserPath();

    // How long a save waits for another process's lock before it fails.
    static constexpr int kLockWaitMs = 1000;

    const std::string& Path() const { return m_path; }

    // Key paths are relative to HKEY_CURRENT_USER ("Software\Brackwyn"; empty for the root) and
    // must be made of non-empty names. The root and "Software" always exist, as on the platform.
    RegistryStatus OpenKey(std::string_view keyPath) const;

    // Opens the key or persists it as an empty section; `created` tells which happened. Creating
    // never waits for the lock: when another process holds it, the key is opened all the same and
    // written with the first value stored in it.
    RegistryStatus CreateKey(std::string_view keyPath, bool* created);

    RegistryStatus QueryValue(std::string_view keyPath, std::string_view name,
                              RegistryValue* value) const;

    // Inside a RegistryWriteBatch the value is held for the batch's commit; otherwise it is
    // saved at once.
    RegistryStatus SetValue(std::string_view keyPath, std::string_view name,
                            const RegistryValue& value);

    // Applies `changes` to the file as one locked read-modify-write and one replacement. Changes
    // that store values wait up to kLockWaitMs for the lock; added keys alone do not wait.
    RegistryStatus Commit(const std::vector<RegistryChange>& changes);

private:
    // The file's document with the changes held by an open batch applied; a missing or empty
    // file is an empty document.
    RegistryStatus Load(std::shared_ptr<const RegistryDocument>* document) const;

    std::string m_path;
};

}  // namespace win::registry
