// The settings store kept in a registry export file (RegistryStore), as the registry functions
// use it.
#include "platform/win/registry/RegistryStore.h"
#include "platform/win/registry/UserSettingsStore.h"

namespace win::registry {

namespace {

// The path is looked up at each call, so that a test that points ORVANDEL_REGISTRY elsewhere is
// seen at once.
class FileStore final : public backend::SettingsStore {
public:
    backend::StoreStatus OpenKey(std::string_view keyPath) override {
        return Current().OpenKey(keyPath);
    }
    backend::StoreStatus CreateKey(std::string_view keyPath, bool* created) override {
        RegistryStore store = Current();
        return store.CreateKey(keyPath, created);
    }
    backend::StoreStatus QueryValue(std::string_view keyPath, std::string_view name,
                                    backend::StoredValue* value) override {
        return Current().QueryValue(keyPath, name, value);
    }
    backend::StoreStatus SetValue(std::string_view keyPath, std::string_view name,
                                  const backend::StoredValue& value) override {
        RegistryStore store = Current();
        return store.SetValue(keyPath, name, value);
    }

private:
    static RegistryStore Current() { return RegistryStore(RegistryStore::CurrentUserPath()); }
};

}  // namespace

backend::SettingsStore& FileSettingsStore() {
    static FileStore store;
    return store;
}

}  // namespace win::registry
