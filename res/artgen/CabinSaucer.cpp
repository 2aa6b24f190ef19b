#include "CabinSaucer.h"

#include "NearestPart.h"
#include "Sdf.h"

namespace artgen {

namespace {

enum Part { kHull, kRim, kRidge, kCabin, kRoof, kLight, kBelly };

constexpr int kWindows = 8;
constexpr int kRimLights = 8;

}  // namespace

float CabinSaucer::SpinPeriod() const { return 2 * kPi / kWindows; }

ModelSample CabinSaucer::Sample(const Vec3& p) const {
    const float hull = sdf::Ellipsoid(p, {0, 0, 0}, {1.0f, 0.105f, 1.0f});
    const float rim = sdf::Torus(p, 0.0f, 0.972f, 0.034f);
    const float ridge = sdf::Torus(p, 0.066f, 0.60f, 0.024f);
    const float cabin = sdf::RoundCylinder(p, 0.13f, 0.30f, 0.085f, 0.03f);
    const float roof = sdf::Ellipsoid(p, {0, 0.205f, 0}, {0.26f, 0.095f, 0.26f});
    const float belly = sdf::Ellipsoid(p, {0, -0.05f, 0}, {0.46f, 0.11f, 0.46f});
    // The lights sit half a sector off the windows' bearings.
    const Vec3 q = sdf::RepeatAround(RotateY(p, kPi / kRimLights), kRimLights);
    const float light = sdf::Sphere(q, {1.0f, 0, 0}, 0.036f);

    NearestPart n;
    n.Consider(hull, kHull);
    n.Consider(rim, kRim);
    n.Consider(ridge, kRidge);
    n.Consider(cabin, kCabin);
    n.Consider(roof, kRoof);
    n.Consider(light, kLight);
    n.Consider(belly, kBelly);

    float d = std::min(hull, rim);
    d = sdf::SmoothUnion(d, ridge, 0.02f);
    d = sdf::SmoothUnion(d, cabin, 0.04f);
    d = sdf::SmoothUnion(d, roof, 0.02f);
    d = std::min(d, light);
    d = sdf::SmoothUnion(d, belly, 0.05f);
    return {d, n.part};
}

Material CabinSaucer::MaterialAt(int part, const Vec3& p) const {
    Material m;
    const Rgb steel{0.62f, 0.69f, 0.78f};
    m.albedo = steel;
    m.metal = 0.75f;
    m.shininess = 60;
    m.specular = 0.55f;
    switch (part) {
        case kRim:
            m.albedo = {0.36f, 0.42f, 0.52f};
            break;
        case kRidge:
            m.albedo = {0.62f, 0.68f, 0.78f};
            break;
        case kCabin: {
            const bool window =
                p.y > 0.095f && p.y < 0.18f && sdf::SectorOffset(p, kWindows) < 0.26f;
            if (window) {
                m.albedo = {0.30f, 0.25f, 0.12f};
                m.metal = 0.1f;
                m.emission = {0.78f, 0.62f, 0.26f};
                m.specular = 0.6f;
            } else {
                m.albedo = {0.48f, 0.55f, 0.66f};
            }
            break;
        }
        case kRoof:
            m.albedo = {0.60f, 0.67f, 0.78f};
            m.shininess = 90;
            m.specular = 0.7f;
            break;
        case kLight:
            m.albedo = {0.40f, 0.08f, 0.05f};
            m.metal = 0.0f;
            m.emission = {0.78f, 0.12f, 0.08f};
            m.specular = 0.7f;
            break;
        case kBelly:
            m.albedo = {0.40f, 0.46f, 0.56f};
            break;
        default:
            // Concentric plating seams on the hull.
            if (std::fabs(std::sqrt(p.x * p.x + p.z * p.z) - 0.82f) < 0.012f)
                m.albedo = steel * 0.65f;
            break;
    }
    return m;
}

}  // namespace artgen
