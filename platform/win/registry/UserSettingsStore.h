// The store behind the registry functions: the registry export file on Linux; on Windows the
// system's registry, or the file when ORVANDEL_REGISTRY names one (tests, a portable run).
#pragma once

#include "platform/backend/SettingsStore.h"

namespace win {

backend::SettingsStore& UserSettingsStore();

}  // namespace win
