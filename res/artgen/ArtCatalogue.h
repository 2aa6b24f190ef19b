// Every file of the artwork list (res/art_files.h), with the recipe that draws it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct ArtFile {
    std::string name;                                 // file name in the output folder
    std::function<std::vector<std::uint8_t>()> draw;  // the file's bytes
};

std::vector<ArtFile> ArtCatalogue();

}  // namespace artgen
