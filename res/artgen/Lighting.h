// The light the craft are shown in: a key light from the top left, a sky above and dark ground
// below reflected by the metal, specular highlights, and ambient occlusion in the creases.
#pragma once

#include "CraftModel.h"

namespace artgen {

// Colour of a surface point with material m, view-space normal n (the viewer looks along -z) and
// occlusion in 0..1 (1 open).
Rgb Shade(const Material& m, const Vec3& n, float occlusion);

}  // namespace artgen
