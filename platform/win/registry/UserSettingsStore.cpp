// The choice of the current user's settings store, made when the program is built.
#include "platform/win/registry/UserSettingsStore.h"

#include <cstdlib>
#include <memory>

#include "platform/win/registry/RegistryStore.h"

namespace win {

namespace {

// The registry export file, its path looked up at each call as RegistryStore::CurrentUserPath
// describes, so that a test that points ORVANDEL_REGISTRY elsewhere is seen at once.
class FileSettingsStore final : public backend::SettingsStore {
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

backend::SettingsStore& UserSettingsStore() {
    static FileSettingsStore file;
#ifdef _WIN32
    static const std::unique_ptr<backend::SettingsStore> registry =
        backend::CreateRegistrySettingsStore();
    const char* path = std::getenv("ORVANDEL_REGISTRY");
    if (!(path && *path) && registry) return *registry;
#endif
    return file;
}

}  // namespace win
