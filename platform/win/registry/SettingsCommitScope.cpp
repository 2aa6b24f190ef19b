// The framework's way to commit the settings store's writes together (WinFramework.h).
#include "platform/win/WinFramework.h"
#include "platform/win/registry/RegistryWriteBatch.h"

namespace win {

SettingsCommitScope::SettingsCommitScope()
    : m_batch(std::make_unique<registry::RegistryWriteBatch>()) {}

SettingsCommitScope::~SettingsCommitScope() = default;

}  // namespace win
