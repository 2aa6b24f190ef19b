// The store behind the registry functions: the registry export file on Linux, the system's
// registry on Windows. A Windows build that also has the file store (without the define
// ORVANDEL_REGISTRY_ONLY) uses the file when ORVANDEL_REGISTRY names one, so that the same tests
// run on both systems.
#pragma once

#include "platform/backend/SettingsStore.h"

namespace win::registry {

backend::SettingsStore& UserSettingsStore();

// The registry export file at RegistryStore::CurrentUserPath(), looked up at each call.
backend::SettingsStore& FileSettingsStore();

}  // namespace win::registry
