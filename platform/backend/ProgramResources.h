// The resources the system holds for the running program (Windows: the PE resource section that
// the linker made from the resource script). On Linux the same script is linked in as a .res
// image, which platform/win reads itself, and nothing calls this.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace backend {

// A resource type or name: a number, or a name in UTF-16.
struct ResourceId {
    bool isNumber = true;
    std::uint16_t number = 0;
    std::u16string name;
};

// One resource; `data` stays valid for the whole run and must not be written.
struct ProgramResource {
    ResourceId type;
    ResourceId name;
    std::uint16_t language = 0;
    std::span<const std::uint8_t> data;
};

// Every resource of the running program, in the system's order (types, then names, then
// languages, numbers before names); empty when it has none.
std::vector<ProgramResource> ProgramResources();

}  // namespace backend
