// Craft type 3: a saucer with a glass-domed cabin, standing on three legs with ball-shaped feet,
// and red lights round the rim.
#pragma once

#include "CraftModel.h"

namespace artgen {

class LanderCraft : public CraftModel {
public:
    ModelSample Sample(const Vec3& p) const override;
    Material MaterialAt(int part, const Vec3& p) const override;
    float BoundingRadius() const override { return 1.06f; }
    float SpinPeriod() const override;  // three legs; the six rim lights repeat within that
};

}  // namespace artgen
