// ProgramResources on Windows: the resource directory of the program's own image, walked with
// EnumResourceTypes, EnumResourceNames and EnumResourceLanguages and read with FindResourceEx,
// LoadResource and LockResource. The data lies in the loaded image, valid for the whole run.
#include <windows.h>

#include "platform/backend/ProgramResources.h"

namespace backend {

namespace {

ResourceId IdOf(LPCWSTR id) {
    ResourceId out;
    if (IS_INTRESOURCE(id)) {
        out.number = std::uint16_t(reinterpret_cast<ULONG_PTR>(id));
        return out;
    }
    out.isNumber = false;
    for (LPCWSTR c = id; *c; ++c) out.name.push_back(char16_t(*c));
    return out;
}

BOOL CALLBACK OnLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language,
                         LONG_PTR param) {
    auto* out = reinterpret_cast<std::vector<ProgramResource>*>(param);
    const HRSRC found = FindResourceExW(module, type, name, language);
    if (found == nullptr) return TRUE;
    const HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const std::uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    const DWORD size = SizeofResource(module, found);
    if (bytes == nullptr && size != 0) return TRUE;
    out->push_back(ProgramResource{IdOf(type), IdOf(name), language, {bytes, size}});
    return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
    EnumResourceLanguagesW(module, type, name, OnLanguage, param);
    return TRUE;
}

BOOL CALLBACK OnType(HMODULE module, LPWSTR type, LONG_PTR param) {
    EnumResourceNamesW(module, type, OnName, param);
    return TRUE;
}

}  // namespace

std::vector<ProgramResource> ProgramResources() {
    std::vector<ProgramResource> out;
    const HMODULE module = GetModuleHandleW(nullptr);
    EnumResourceTypesW(module, OnType, reinterpret_cast<LONG_PTR>(&out));
    return out;
}

}  // namespace backend
