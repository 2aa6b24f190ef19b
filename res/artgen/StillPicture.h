// A still picture of one craft for the settings dialog, on the dialog's light grey face.
#pragma once

#include "CraftModel.h"
#include "IndexedImage.h"

namespace artgen {

struct StillLayout {
    int width;
    int height;
    float elevation;
    float bank;
    float spin;
};

// Rendered with the picture table; the background is index 7 exactly, so the picture blends with
// the dialog.
IndexedImage RenderStillPicture(const CraftModel& model, const StillLayout& layout);

}  // namespace artgen
