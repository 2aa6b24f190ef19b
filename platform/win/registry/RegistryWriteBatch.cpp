#include "platform/win/registry/RegistryWriteBatch.h"

#include <map>
#include <utility>

#include "platform/win/registry/RegistryStore.h"

namespace win::registry {

namespace {

struct Batches {
    int depth = 0;
    // By store path, in the order the changes were made.
    std::map<std::string, std::vector<RegistryChange>> held;
};

Batches& State() {
    static Batches batches;
    return batches;
}

}  // namespace

RegistryWriteBatch::RegistryWriteBatch() { ++State().depth; }

RegistryWriteBatch::~RegistryWriteBatch() {
    if (--State().depth == 0) CommitHeld();
}

bool RegistryWriteBatch::IsOpen() { return State().depth > 0; }

void RegistryWriteBatch::Hold(const std::string& storePath, RegistryChange change) {
    State().held[storePath].push_back(std::move(change));
}

const std::vector<RegistryChange>* RegistryWriteBatch::Held(const std::string& storePath) {
    const auto& held = State().held;
    const auto it = held.find(storePath);
    return it == held.end() || it->second.empty() ? nullptr : &it->second;
}

void RegistryWriteBatch::CommitHeld() {
    std::map<std::string, std::vector<RegistryChange>> held;
    std::swap(held, State().held);
#ifdef ORVANDEL_REGISTRY_ONLY
    // Only the settings file holds changes, and this build has none: the system registry
    // stores each value as it is set.
    (void)held;
#else
    for (const auto& [path, changes] : held) {
        RegistryStore(path).Commit(changes);
    }
#endif
}

}  // namespace win::registry
