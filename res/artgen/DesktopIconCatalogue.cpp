#include "DesktopIconCatalogue.h"

#include <string>

#include "DesktopIcon.h"
#include "PngFile.h"

namespace artgen {

std::vector<ArtFile> DesktopIconCatalogue() {
    std::vector<ArtFile> files;
    for (const int side : kDesktopIconSizes)
        files.push_back({"orvandel-" + std::to_string(side) + ".png",
                         [side] { return EncodePngFile(RenderDesktopIcon(side)); }});
    return files;
}

}  // namespace artgen
