#include "DomedCraft.h"

#include "NearestPart.h"
#include "Sdf.h"

namespace artgen {

namespace {

enum Part { kHull, kRim, kDeck, kDome, kMast, kLamp, kSkirt, kVent, kBase };

constexpr int kRimPanels = 6;

}  // namespace

float DomedCraft::SpinPeriod() const { return 2 * kPi / kRimPanels; }

ModelSample DomedCraft::Sample(const Vec3& p) const {
    const float hull = sdf::Ellipsoid(p, {0, 0, 0}, {1.0f, 0.18f, 1.0f});
    const float rim = sdf::Torus(p, 0.0f, 0.952f, 0.052f);
    const float deck = sdf::Ellipsoid(p, {0, 0.05f, 0}, {0.66f, 0.23f, 0.66f});
    const float dome = sdf::Sphere(p, {0, 0.19f, 0}, 0.34f);
    const float mast = sdf::Capsule(p, {0, 0.48f, 0}, {0, 0.66f, 0}, m_miniature ? 0.04f : 0.024f);
    const float lamp = sdf::Sphere(p, {0, 0.72f, 0}, m_miniature ? 0.10f : 0.068f);
    const float base = sdf::Ellipsoid(p, {0, -0.33f, 0}, {0.50f, 0.06f, 0.50f});

    // The vents are slots cut into the sloping skirt, modelled once and repeated round it.
    const Vec3 q = sdf::RepeatAround(p, Vents());
    const float slot =
        sdf::Box(q, {0.58f, -0.20f, 0}, {0.07f, 0.065f, m_miniature ? 0.13f : 0.07f});
    const float skirtBody = sdf::Frustum(p, -0.34f, 0.52f, -0.05f, 0.68f);
    const float skirt = std::max(skirtBody, -slot);

    NearestPart n;
    n.Consider(hull, kHull);
    n.Consider(rim, kRim);
    n.Consider(deck, kDeck);
    n.Consider(dome, kDome);
    n.Consider(mast, kMast);
    n.Consider(lamp, kLamp);
    n.Consider(base, kBase);
    n.Consider(skirt, -slot > skirtBody ? kVent : kSkirt);

    float d = sdf::SmoothUnion(hull, deck, 0.06f);
    d = std::min(d, rim);
    // The miniature's dome meets the deck in a hard crease, which shades into a dividing line.
    d = m_miniature ? std::min(d, dome) : sdf::SmoothUnion(d, dome, 0.035f);
    d = sdf::SmoothUnion(d, mast, 0.02f);
    d = std::min(d, lamp);
    d = sdf::SmoothUnion(d, skirt, 0.02f);
    d = sdf::SmoothUnion(d, base, 0.03f);
    return {d, n.part};
}

Material DomedCraft::MaterialAt(int part, const Vec3& p) const {
    Material m;
    const Rgb gunmetal{0.38f, 0.39f, 0.42f};
    switch (part) {
        case kHull:
        case kDeck: {
            m.albedo = part == kDeck ? Rgb{0.38f, 0.39f, 0.42f} : gunmetal;
            m.metal = 0.55f;
            m.shininess = 50;
            m.specular = 0.45f;
            // Radial seams between the hull plates turn with the craft.
            if (!m_miniature && part == kHull && sdf::SectorOffset(p, Vents()) < 0.035f)
                m.albedo = m.albedo * 0.6f;
            break;
        }
        case kRim:
            m.albedo = {0.22f, 0.22f, 0.25f};
            m.metal = 0.4f;
            if (sdf::SectorOffset(p, kRimPanels) < 0.09f) {
                m.albedo = {0.80f, 0.80f, 0.82f};
                m.metal = 0.2f;
            }
            break;
        case kDome:
            m.albedo = m_miniature ? Rgb{0.50f, 0.52f, 0.57f} : Rgb{0.32f, 0.33f, 0.37f};
            m.metal = 0.7f;
            m.shininess = 90;
            m.specular = 0.7f;
            break;
        case kMast:
            m.albedo = {0.25f, 0.25f, 0.28f};
            m.metal = 0.3f;
            break;
        case kLamp:
            m.albedo = {0.10f, 0.45f, 0.15f};
            m.emission = {0.20f, 0.70f, 0.26f};
            m.specular = 0.8f;
            m.shininess = 30;
            break;
        case kSkirt:
            m.albedo = {0.28f, 0.28f, 0.31f};
            m.metal = 0.45f;
            break;
        case kVent:
            m.albedo = {0.06f, 0.06f, 0.07f};
            m.emission = m_miniature ? Rgb{0.85f, 0.42f, 0.08f} : Rgb{0.62f, 0.30f, 0.06f};
            m.specular = 0.0f;
            break;
        case kBase:
        default:
            m.albedo = {0.24f, 0.24f, 0.27f};
            m.metal = 0.5f;
            break;
    }
    return m;
}

}  // namespace artgen
