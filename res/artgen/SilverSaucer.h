// Craft type 4: a thin, polished silver saucer with a small glass dome, flying banked, with dark
// markings round its rim.
#pragma once

#include "CraftModel.h"

namespace artgen {

class SilverSaucer : public CraftModel {
public:
    ModelSample Sample(const Vec3& p) const override;
    Material MaterialAt(int part, const Vec3& p) const override;
    float BoundingRadius() const override { return 1.05f; }
    float SpinPeriod() const override;  // eight rim markings
};

}  // namespace artgen
