#include "DesktopIcon.h"

#include <algorithm>
#include <cmath>

#include "CraftRenderer.h"
#include "DomedCraft.h"
#include "VectorCanvas.h"

namespace artgen {

namespace {

// Pixel coordinates on the icon from coordinates in a design drawn for 1 x 1.
struct IconSpace {
    float side;
    Vec2 At(float x, float y) const { return {x * side, y * side}; }
    float Len(float v) const { return v * side; }
};

constexpr Rgb kSkyTop = Rgb::FromBytes(38, 62, 128);
constexpr Rgb kSkyBottom = Rgb::FromBytes(8, 12, 36);
constexpr Rgb kSkyRim = Rgb::FromBytes(4, 6, 18);
constexpr Rgb kStar = Rgb::FromBytes(255, 252, 230);
constexpr Rgb kFaintStar = Rgb::FromBytes(170, 182, 215);

struct Star {
    float x, y, radius;
    bool faint;
};

// Kept clear of the craft's path across the middle of the disc.
constexpr Star kStars[] = {
    {0.30f, 0.20f, 0.018f, false}, {0.62f, 0.14f, 0.014f, true},  {0.76f, 0.28f, 0.020f, false},
    {0.20f, 0.36f, 0.012f, true},  {0.47f, 0.27f, 0.010f, true},  {0.84f, 0.46f, 0.011f, true},
    {0.28f, 0.78f, 0.013f, true},  {0.70f, 0.82f, 0.016f, false}, {0.50f, 0.88f, 0.010f, true},
};

// The round patch of sky, lighter towards the top, with stars that keep at least a pixel's
// width: the smaller the icon, the fewer of them survive.
CoverageImage SkyDisc(int side) {
    const IconSpace s{float(side)};
    VectorCanvas canvas(side, side, side <= 32 ? 8 : 4);
    const float rim = std::max(0.5f, s.Len(0.012f));
    const Vec2 centre = s.At(0.5f, 0.5f);
    const float radius = s.Len(0.47f) - rim;
    canvas.Draw([=](const Vec2& p) { return shape::Circle(p, centre, radius); },
                [=](const Vec2& p) {
                    const float t =
                        std::clamp((p.y - (centre.y - radius)) / (2 * radius), 0.f, 1.f);
                    return MixRgb(kSkyTop, kSkyBottom, t);
                },
                rim, kSkyRim);
    for (const Star& star : kStars) {
        const float r = s.Len(star.radius);
        if (2 * r < 0.9f) continue;
        const Vec2 at = s.At(star.x, star.y);
        canvas.Draw([=](const Vec2& p) { return shape::Circle(p, at, r); },
                    Solid(star.faint ? kFaintStar : kStar), 0.0f, kSkyRim);
    }
    return canvas.Resolve();
}

// The craft tipped towards the viewer and banked a little, as wide as the icon, a little below
// the middle.
CoverageImage Craft(int side) {
    RenderOptions options;
    options.samplesPerAxis = side <= 32 ? 8 : side <= 64 ? 6 : side <= 128 ? 4 : 3;
    options.outlinePixels = std::clamp(float(side) / 64.0f, 0.6f, 2.5f);
    const DomedCraft model(side <= 48 ? DomedCraft::Detail::Miniature : DomedCraft::Detail::Full);
    const CraftRenderer renderer(model, options);
    CraftView pose;
    pose.elevation = 0.38f;
    pose.bank = -0.12f;
    Framing framing = renderer.Fit(pose, side, side, std::max(0.0f, float(side) * 0.01f));
    framing.centreY += float(side) * 0.06f / framing.scale;  // moves the picture down
    pose.spin = 0.1f;
    return renderer.Render(pose, framing, side, side);
}

// `top` laid over `bottom` by its coverage (the "over" operator on straight colours).
CoverageImage Over(const CoverageImage& top, const CoverageImage& bottom) {
    CoverageImage out(top.Width(), top.Height());
    for (int y = 0; y < top.Height(); ++y) {
        for (int x = 0; x < top.Width(); ++x) {
            const float a = top.Coverage(x, y), b = bottom.Coverage(x, y) * (1.0f - a);
            const float alpha = a + b;
            const Rgb colour =
                alpha > 0.0f ? (top.Colour(x, y) * a + bottom.Colour(x, y) * b) * (1.0f / alpha)
                             : Rgb{};
            out.Set(x, y, colour, alpha);
        }
    }
    return out;
}

}  // namespace

CoverageImage RenderDesktopIcon(int side) { return Over(Craft(side), SkyDisc(side)); }

}  // namespace artgen
