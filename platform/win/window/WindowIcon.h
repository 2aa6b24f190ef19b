// The program's icon as window managers take it: the images of the program's icon groups,
// decoded from their device-independent bitmaps with the AND mask as transparency, one image for
// each size (the one with the most colours). The first group is the program's icon; a later one
// adds sizes it lacks, such as the 48-pixel image that window managers and docks show.
#pragma once

#include <span>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/win/WinResource.h"

namespace win {

// The images of `resources`' icon groups, smallest first: each size from the group of the
// lowest id that holds it. Images that are malformed, compressed or of a depth other than 1, 4,
// 8, 24 or 32 bits are left out.
std::vector<backend::IconImage> IconImagesOf(const ResourceImage& resources);

// IconImagesOf the program's own resources, decoded once.
const std::vector<backend::IconImage>& ProgramIconImages();

// One RT_ICON image: a BITMAPINFOHEADER of twice the image's height, its colour table, the colour
// rows and the one-bit AND mask, rows bottom first. False when it is not such an image.
bool DecodeIconImage(std::span<const BYTE> data, backend::IconImage* out);

}  // namespace win
