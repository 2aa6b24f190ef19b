// Craft type 1: a dark grey domed craft with a green light on a mast on top of the dome and a ring
// of vents in the skirt underneath.
#pragma once

#include "CraftModel.h"

namespace artgen {

class DomedCraft : public CraftModel {
public:
    // A miniature a few dozen pixels wide keeps only what still reads at that size: fewer and
    // larger vents, a bigger lamp, no plate seams, and more contrast between dome and hull.
    enum class Detail { Full, Miniature };

    explicit DomedCraft(Detail detail = Detail::Full) : m_miniature(detail == Detail::Miniature) {}

    ModelSample Sample(const Vec3& p) const override;
    Material MaterialAt(int part, const Vec3& p) const override;
    float BoundingRadius() const override { return 1.06f; }
    float SpinPeriod() const override;  // six rim panels; the vents and seams repeat within that

private:
    int Vents() const { return m_miniature ? 6 : 12; }

    bool m_miniature;
};

}  // namespace artgen
