// Finds the font file for a face name, weight and slant through fontconfig. The platform's dialog
// face names ("MS Sans Serif", "MS Shell Dlg") ask for the system's sans-serif face.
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

    // The family fontconfig is asked for: the sans-serif alias for the platform's dialog faces.
    static std::string FamilyFor(const std::string& face);

private:
    FontLocator() = default;
    void* m_config = nullptr;  // FcConfig*; null means the current system configuration
    bool m_owned = false;
    bool m_broken = false;
};

}  // namespace win::text
