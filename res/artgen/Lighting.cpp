#include "Lighting.h"

#include <cmath>

namespace artgen {

namespace {

const Vec3 kKeyLight = Normalize({-0.55f, 0.75f, 0.60f});
const Vec3 kToViewer{0, 0, 1};

// What a mirror-like surface shows: bright sky down to a pale horizon, a dark ground below. The
// sharp horizon line is what makes polished metal read as metal.
Rgb Environment(const Vec3& direction) {
    const float y = direction.y;
    const Rgb zenith{0.64f, 0.68f, 0.76f}, horizon{1.0f, 1.0f, 1.0f};
    const Rgb groundNear{0.34f, 0.33f, 0.32f}, groundFar{0.09f, 0.09f, 0.10f};
    const Rgb sky = MixRgb(horizon, zenith, std::sqrt(Clamp01(y)));
    const Rgb ground = MixRgb(groundNear, groundFar, std::sqrt(Clamp01(-y)));
    return MixRgb(ground, sky, SmoothStep(-0.06f, 0.04f, y));
}

}  // namespace

Rgb Shade(const Material& m, const Vec3& n, float occlusion) {
    const float lambert = Dot(n, kKeyLight);
    const float diffuse = Clamp01((lambert + 0.2f) / 1.2f);
    const float ambient = 0.20f + 0.12f * (n.y * 0.5f + 0.5f);
    const Vec3 halfway = Normalize(kKeyLight + kToViewer);
    const float highlight = m.specular * std::pow(std::max(Dot(n, halfway), 0.0f), m.shininess) *
                            (lambert > 0 ? 1.f : 0.f);
    const Vec3 reflected = Reflect(-kToViewer, n);

    const Rgb painted = m.albedo * (ambient + diffuse);
    const Rgb mirrored = m.albedo * Environment(reflected) * (0.45f + 0.65f * diffuse);
    Rgb c = MixRgb(painted, mirrored, m.metal) + Rgb{1, 1, 1} * highlight;

    // Surfaces turning away from the viewer darken, which rounds the forms and frames the edges.
    const float facing = std::max(Dot(n, kToViewer), 0.0f);
    c = c * (0.62f + 0.38f * SmoothStep(0.0f, 0.55f, facing));
    return c * occlusion + m.emission;
}

}  // namespace artgen
