// The choice of the current user's settings store, made when the program is built.
#include "platform/win/registry/UserSettingsStore.h"

#include <cstdlib>
#include <memory>

namespace win::registry {

backend::SettingsStore& UserSettingsStore() {
#ifdef _WIN32
    static const std::unique_ptr<backend::SettingsStore> systemStore =
        backend::CreateRegistrySettingsStore();
#ifndef ORVANDEL_REGISTRY_ONLY
    const char* path = std::getenv("ORVANDEL_REGISTRY");
    if (path && *path) return FileSettingsStore();
#endif
    return *systemStore;
#else
    return FileSettingsStore();
#endif
}

}  // namespace win::registry
