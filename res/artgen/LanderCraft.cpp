#include "LanderCraft.h"

#include "NearestPart.h"
#include "Sdf.h"

namespace artgen {

namespace {

enum Part { kHull, kRim, kDome, kCollar, kLight, kLeg, kFoot, kHub };

constexpr int kLegs = 3;
constexpr int kRimLights = 6;

}  // namespace

float LanderCraft::SpinPeriod() const { return 2 * kPi / kLegs; }

ModelSample LanderCraft::Sample(const Vec3& p) const {
    const float hull = sdf::Ellipsoid(p, {0, 0, 0}, {1.0f, 0.15f, 1.0f});
    const float rim = sdf::Torus(p, 0.0f, 0.962f, 0.04f);
    const float dome = sdf::Sphere(p, {0, 0.05f, 0}, 0.41f);
    const float collar = sdf::Torus(p, 0.10f, 0.40f, 0.032f);
    const float hub = sdf::Ellipsoid(p, {0, -0.11f, 0}, {0.46f, 0.10f, 0.46f});
    const Vec3 lightSector = sdf::RepeatAround(RotateY(p, kPi / kRimLights), kRimLights);
    const float light = sdf::Sphere(lightSector, {0.995f, 0, 0}, 0.042f);
    const Vec3 legSector = sdf::RepeatAround(p, kLegs);
    const float leg = sdf::Capsule(legSector, {0.40f, -0.12f, 0}, {0.70f, -0.50f, 0}, 0.036f);
    const float foot = sdf::Sphere(legSector, {0.72f, -0.55f, 0}, 0.095f);

    NearestPart n;
    n.Consider(hull, kHull);
    n.Consider(rim, kRim);
    n.Consider(dome, kDome);
    n.Consider(collar, kCollar);
    n.Consider(hub, kHub);
    n.Consider(light, kLight);
    n.Consider(leg, kLeg);
    n.Consider(foot, kFoot);

    float d = std::min(hull, rim);
    d = std::min(d, dome);
    d = std::min(d, collar);
    d = sdf::SmoothUnion(d, hub, 0.05f);
    d = std::min(d, light);
    d = sdf::SmoothUnion(d, leg, 0.03f);
    d = sdf::SmoothUnion(d, foot, 0.015f);
    return {d, n.part};
}

Material LanderCraft::MaterialAt(int part, const Vec3& p) const {
    Material m;
    m.albedo = {0.60f, 0.64f, 0.70f};
    m.metal = 0.6f;
    m.shininess = 50;
    m.specular = 0.5f;
    switch (part) {
        case kRim:
            m.albedo = {0.40f, 0.44f, 0.52f};
            break;
        case kDome:
            // Tinted glass: mostly what it reflects, with a faint glow from the cabin inside.
            m.albedo = {0.42f, 0.78f, 0.88f};
            m.metal = 0.92f;
            m.shininess = 120;
            m.specular = 0.9f;
            m.emission = {0.02f, 0.07f, 0.09f};
            break;
        case kCollar:
            m.albedo = {0.46f, 0.50f, 0.58f};
            break;
        case kLight:
            m.albedo = {0.40f, 0.06f, 0.04f};
            m.metal = 0.0f;
            m.emission = {0.80f, 0.12f, 0.08f};
            m.specular = 0.7f;
            break;
        case kLeg:
            m.albedo = {0.45f, 0.48f, 0.55f};
            break;
        case kFoot:
            m.albedo = {0.52f, 0.56f, 0.64f};
            m.metal = 0.7f;
            m.shininess = 70;
            break;
        case kHub:
            m.albedo = {0.44f, 0.48f, 0.56f};
            break;
        default:
            // Radial plating seams, one in each of the six light sectors, turn with the craft.
            if (sdf::SectorOffset(p, kRimLights) < 0.03f) m.albedo = m.albedo * 0.7f;
            break;
    }
    return m;
}

}  // namespace artgen
