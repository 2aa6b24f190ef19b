// How a craft is posed for one picture: tipped towards the viewer, banked, turned about its axis.
#pragma once

#include "Vec3.h"

namespace artgen {

struct CraftView {
    float elevation = 0.25f;  // radians the top is tipped towards the viewer
    float bank = 0.0f;        // radians the craft is rolled about the viewing axis
    float spin = 0.0f;        // radians turned about its own axis

    // Model space to view space (x right, y up, z towards the viewer), and back.
    Vec3 ToView(const Vec3& p) const { return RotateX(RotateZ(RotateY(p, spin), bank), elevation); }
    Vec3 ToModel(const Vec3& v) const {
        return RotateY(RotateZ(RotateX(v, -elevation), -bank), -spin);
    }
};

}  // namespace artgen
