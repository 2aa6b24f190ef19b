#include "SilverSaucer.h"

#include "NearestPart.h"
#include "Sdf.h"

namespace artgen {

namespace {

enum Part { kHull, kRim, kDome };

constexpr int kMarkings = 8;

}  // namespace

float SilverSaucer::SpinPeriod() const { return 2 * kPi / kMarkings; }

ModelSample SilverSaucer::Sample(const Vec3& p) const {
    const float hull = sdf::Ellipsoid(p, {0, 0, 0}, {1.0f, 0.085f, 1.0f});
    const float rim = sdf::Torus(p, 0.0f, 0.975f, 0.03f);
    const float dome = sdf::Sphere(p, {0, 0.03f, 0}, 0.23f);

    NearestPart n;
    n.Consider(hull, kHull);
    n.Consider(rim, kRim);
    n.Consider(dome, kDome);
    const float d = sdf::SmoothUnion(std::min(hull, rim), dome, 0.03f);
    return {d, n.part};
}

Material SilverSaucer::MaterialAt(int part, const Vec3& p) const {
    Material m;
    m.albedo = {0.92f, 0.93f, 0.95f};
    m.metal = 0.9f;
    m.shininess = 80;
    m.specular = 0.8f;
    switch (part) {
        case kRim:
            if (sdf::SectorOffset(p, kMarkings) < 0.14f) {
                m.albedo = {0.16f, 0.20f, 0.30f};
                m.metal = 0.3f;
            }
            break;
        case kDome:
            m.albedo = {0.62f, 0.74f, 0.92f};
            m.shininess = 120;
            m.specular = 0.9f;
            break;
        default: {
            // A groove round the dome and short dark panels on the hull mark the spin.
            const float r = std::sqrt(p.x * p.x + p.z * p.z);
            if (std::fabs(r - 0.45f) < 0.014f) m.albedo = m.albedo * 0.55f;
            if (r > 0.70f && r < 0.86f && p.y > 0 && sdf::SectorOffset(p, kMarkings) < 0.05f)
                m.albedo = {0.22f, 0.26f, 0.36f};
            break;
        }
    }
    return m;
}

}  // namespace artgen
