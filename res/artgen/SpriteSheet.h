// A sheet of eight spinning frames of one craft, side by side, on the transparent background.
#pragma once

#include "CraftModel.h"
#include "CraftRenderer.h"
#include "IndexedImage.h"

namespace artgen {

struct SheetLayout {
    int frameWidth;
    int frameHeight;
    float elevation;
    float bank;
    float margin;  // pixels kept free around the craft in every frame
};

constexpr int kSpinFrames = 8;

// Frame k shows the craft turned by k / 8 of its spin period, so the eight frames loop smoothly.
IndexedImage RenderSpriteSheet(const CraftModel& model, const SheetLayout& layout,
                               const RenderOptions& options);

// The mid tone that the craft's anti-aliased edges blend towards.
inline constexpr Rgb kSpriteEdgeShade{0.40f, 0.41f, 0.44f};

}  // namespace artgen
