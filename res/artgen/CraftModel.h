// A craft as the renderer sees it: a distance field in model space (y up, spinning about the y
// axis, hull radius about 1) with a material for every part of it.
#pragma once

#include "Rgb.h"
#include "Vec3.h"

namespace artgen {

struct ModelSample {
    float distance;  // signed distance to the surface
    int part;        // which part of the craft is nearest, passed back to MaterialAt
};

struct Material {
    Rgb albedo{0.5f, 0.5f, 0.5f};
    float metal = 0.0f;       // 0 painted, 1 mirror-like: how much of the environment it reflects
    float shininess = 40.0f;  // exponent of the specular highlight
    float specular = 0.4f;    // strength of the specular highlight
    Rgb emission{0, 0, 0};    // light of its own (lamps, lit windows), not shaded
};

class CraftModel {
public:
    virtual ~CraftModel() = default;

    virtual ModelSample Sample(const Vec3& p) const = 0;
    // The material at surface point p of `part`. Markings, windows and vents are painted here as
    // functions of the position on the craft.
    virtual Material MaterialAt(int part, const Vec3& p) const = 0;
    // Radius of a sphere about the origin that holds the whole craft.
    virtual float BoundingRadius() const = 0;
    // Smallest turn after which the craft looks the same; eight frames cover one such turn.
    virtual float SpinPeriod() const = 0;
};

}  // namespace artgen
