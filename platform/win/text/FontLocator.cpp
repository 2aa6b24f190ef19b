// Font lookup through fontconfig.
#include "platform/win/text/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace win::text {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

int FcWeightFor(int weight) { return weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR; }

}  // namespace

FontLocator& FontLocator::System() {
    static FontLocator locator;
    return locator;
}

FontLocator::FontLocator(const std::string& configPath) {
    FcConfig* config = FcConfigCreate();
    m_config = config;
    m_owned = true;
    if (!config ||
        !FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configPath.c_str()),
                              FcTrue) ||
        !FcConfigBuildFonts(config))
        m_broken = true;
}

FontLocator::~FontLocator() {
    if (m_owned && m_config) FcConfigDestroy(static_cast<FcConfig*>(m_config));
}

namespace {

bool IsDialogFace(const std::string& face) {
    const std::string lower = Lower(face);
    return lower.empty() || lower == "ms sans serif" || lower == "ms shell dlg" ||
           lower == "ms shell dlg 2" || lower == "system";
}

constexpr const char* kPinnedDialogFamily = "DejaVu Sans";
// The Debian package that installs it, named when no font can be found.
constexpr const char* kPinnedDialogPackage = "fonts-dejavu-core";

}  // namespace

std::string FontLocator::FamilyFor(const std::string& face) {
    return IsDialogFace(face) ? kPinnedDialogFamily : face;
}

std::string FontLocator::FallbackFamilyFor(const std::string& face) {
    return IsDialogFace(face) ? "sans-serif" : "";
}

bool FontLocator::Locate(const FontRequest& request, FontFile* out, std::string* error) const {
    const std::string family = FamilyFor(request.face);
    // The message names the face that is missing on this system, not the one the program asked
    // for, and for the dialogs' face the package that provides it.
    auto fail = [&](const char* why) {
        if (error) {
            *error = "no font found for \"" + family + "\"";
            if (IsDialogFace(request.face))
                *error += std::string(" (install the package ") + kPinnedDialogPackage + ")";
            *error += std::string(": ") + why;
        }
        return false;
    };
    if (m_broken) return fail("the font configuration could not be read");
    if (!m_owned && !FcInit()) return fail("fontconfig could not be initialised");

    bool exact = false;
    if (!Match(family, request, out, &exact)) return fail("fontconfig knows no fonts");
    const std::string fallback = FallbackFamilyFor(request.face);
    if (!exact && !fallback.empty()) {
        // The pinned face is missing: the desktop's own sans-serif face is the next best.
        FontFile other;
        if (Match(fallback, request, &other, &exact)) *out = other;
    }
    return true;
}

bool FontLocator::Match(const std::string& family, const FontRequest& request, FontFile* out,
                        bool* exact) const {
    auto* config = static_cast<FcConfig*>(m_config);
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFor(request.weight));
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;

    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    const bool hasFile =
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file && *file;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    *exact = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (name && Lower(reinterpret_cast<const char*>(name)) == Lower(family)) *exact = true;
    if (hasFile) {
        out->path = reinterpret_cast<const char*>(file);
        out->index = index;
        out->emboldened = request.weight >= 600 && weight < FC_WEIGHT_DEMIBOLD;
        out->slanted = request.italic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return hasFile;
}

}  // namespace win::text
