// Finds the font file for a face name, weight and slant through fontconfig. The platform's dialog
// face names ("MS Sans Serif", "MS Shell Dlg") ask for one pinned face, DejaVu Sans, so that the
// dialogs' layout does not depend on the user's font preferences; the system's sans-serif face
// stands in only where DejaVu Sans is not installed.
#pragma once

#include <string>

namespace win::text {

struct FontRequest {
    std::string face;  // as the program names it; empty for the default
    int weight = 400;  // FW_NORMAL .. FW_BOLD
    bool italic = false;
};

struct FontFile {
    std::string path;
    int index = 0;            // face index inside a collection file
    bool emboldened = false;  // bold asked for, but the file holds no bold face
    bool slanted = false;     // italic asked for, but the file holds no italic or oblique face
};

class FontLocator {
public:
    // The system's fontconfig configuration.
    static FontLocator& System();
    // A configuration read from the fontconfig XML file at `configPath` (tests use one that
    // lists no fonts). A file that cannot be read gives a locator that finds nothing.
    explicit FontLocator(const std::string& configPath);
    ~FontLocator();
    FontLocator(const FontLocator&) = delete;
    FontLocator& operator=(const FontLocator&) = delete;

    // The best match for `request`. False, with the reason in `error`, when fontconfig knows no
    // font at all that could stand for it.
    bool Locate(const FontRequest& request, FontFile* out, std::string* error) const;

    // The family fontconfig is asked for first: the pinned face for the platform's dialog faces.
    static std::string FamilyFor(const std::string& face);
    // The family asked for when the first one is not installed: sans-serif for the dialog faces,
    // empty for the rest (fontconfig's own best match stands).
    static std::string FallbackFamilyFor(const std::string& face);

private:
    FontLocator() = default;
    // fontconfig's match for `family`; false when it knows no font file at all. `exact` tells
    // whether the match is of that family.
    bool Match(const std::string& family, const FontRequest& request, FontFile* out,
               bool* exact) const;
    void* m_config = nullptr;  // FcConfig*; null means the current system configuration
    bool m_owned = false;
    bool m_broken = false;
};

}  // namespace win::text
