// The in-memory layer of profile overrides.
#include "platform/afx/ProfileOverrides.h"

#include <cctype>
#include <map>
#include <string>
#include <utility>

namespace {

std::string Lower(LPCTSTR text) {
    std::string out = text ? text : "";
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::map<std::pair<std::string, std::string>, UINT>& Overrides() {
    static std::map<std::pair<std::string, std::string>, UINT> overrides;
    return overrides;
}

}  // namespace

void AfxSetProfileOverride(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    if (!lpszSection || !lpszEntry) return;
    Overrides()[{Lower(lpszSection), Lower(lpszEntry)}] = UINT(nValue);
}

void AfxClearProfileOverrides() { Overrides().clear(); }

BOOL AfxFindProfileOverride(LPCTSTR lpszSection, LPCTSTR lpszEntry, UINT* pValue) {
    if (!lpszSection || !lpszEntry || Overrides().empty()) return FALSE;
    auto found = Overrides().find({Lower(lpszSection), Lower(lpszEntry)});
    if (found == Overrides().end()) return FALSE;
    if (pValue) *pValue = found->second;
    return TRUE;
}
