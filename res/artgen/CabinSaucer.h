// Craft type 2: a flat steel saucer with a small cabin whose lit windows run round it, and running
// lights on the rim.
#pragma once

#include "CraftModel.h"

namespace artgen {

class CabinSaucer : public CraftModel {
public:
    ModelSample Sample(const Vec3& p) const override;
    Material MaterialAt(int part, const Vec3& p) const override;
    float BoundingRadius() const override { return 1.06f; }
    float SpinPeriod() const override;  // eight windows, eight rim lights
};

}  // namespace artgen
