#include "ProgramIcon.h"

#include <tuple>

#include "CraftRenderer.h"
#include "DomedCraft.h"
#include "Palettes.h"
#include "Quantizer.h"
#include "SpriteSheet.h"
#include "StaticColors.h"
#include "VectorCanvas.h"

namespace artgen {

namespace {

// The sixteen colours of the platform's standard 16-colour icons.
ColorTable SixteenColourTable() {
    static constexpr Rgb8 kColours[16] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    ColorTable t;
    for (int i = 0; i < 16; ++i) t.Set(i, kColours[i]);
    return t;
}

constexpr int kBlack = 0, kDarkBlue = 4, kDarkCyan = 6, kLightGrey = 7, kDarkGrey = 8, kRed = 9,
              kYellow = 11, kCyan = 14, kWhite = 15;

// Flat pixel art: sampled once per pixel so that every pixel takes one of the sixteen colours
// outright, rather than an edge blend that the small table would turn into a stray hue.
IconImage SaucerInTheSky(int side) {
    const ColorTable table = SixteenColourTable();
    const auto colour = [&](int index) { return ToRgb(table[index]); };
    const float k = float(side) / 32.0f;  // the design is drawn for 32 pixels and scaled
    const auto at = [k](float x, float y) { return Vec2{x * k, y * k}; };
    const Rgb ink = colour(kBlack);

    VectorCanvas canvas(side, side, 1);
    canvas.Draw([](const Vec2&) { return -1.0f; }, Solid(colour(kDarkBlue)), 0.0f, ink);
    if (side >= 32) {
        for (const auto& [x, y, c] :
             {std::tuple{3.5f, 4.5f, kWhite}, std::tuple{27.5f, 3.5f, kLightGrey},
              std::tuple{25.5f, 28.5f, kWhite}, std::tuple{5.5f, 27.5f, kLightGrey},
              std::tuple{29.5f, 15.5f, kLightGrey}}) {
            // A lambda may not capture a structured binding in C++20: capture the point instead.
            const Vec2 star = at(x, y);
            canvas.Draw([=](const Vec2& p) { return shape::Circle(p, star, 0.5f); },
                        Solid(colour(c)), 0.0f, ink);
        }
    }
    const float line = side >= 32 ? 1.0f : 0.8f;
    // The dome first, so that the hull's outline crosses its foot.
    canvas.Draw([=](const Vec2& p) { return shape::Circle(p, at(16, 15), 6.5f * k); },
                [=](const Vec2& p) { return colour(p.x + p.y < 26 * k ? kCyan : kDarkCyan); }, line,
                ink);
    canvas.Draw([=](const Vec2& p) { return shape::Ellipse(p, at(16, 19), 15.0f * k, 5.2f * k); },
                [=](const Vec2& p) { return colour(p.y < 19.5f * k ? kLightGrey : kDarkGrey); },
                line, ink);
    canvas.Draw([=](const Vec2& p) { return shape::Ellipse(p, at(11, 17.5f), 4.5f * k, 1.0f * k); },
                Solid(colour(kWhite)), 0.0f, ink);
    if (side >= 32) {
        canvas.Draw(
            [=](const Vec2& p) { return shape::Capsule(p, at(13, 11.5f), at(14, 11.5f), 0.5f); },
            Solid(colour(kWhite)), 0.0f, ink);
        for (const float x : {6.5f, 11.5f, 16.5f, 21.5f, 26.5f})
            canvas.Draw([=](const Vec2& p) { return shape::Circle(p, at(x, 21.5f), 0.6f); },
                        Solid(colour(int(x) % 10 == 1 ? kRed : kYellow)), 0.0f, ink);
    } else {
        for (const float x : {4.5f, 8.5f, 12.5f})
            canvas.Draw(
                [=](const Vec2& p) {
                    return shape::Circle(p, {x, 10.5f}, 0.5f);
                },
                Solid(colour(kYellow)), 0.0f, ink);
    }
    const CoverageImage painted = canvas.Resolve();
    IconImage icon{IndexedImage(side, side, table, kDarkBlue), 4,
                   std::vector<bool>(std::size_t(side) * side, false)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            icon.pixels.Set(x, y, std::uint8_t(table.Nearest(painted.Colour(x, y), 0, 15)));
    return icon;
}

IconImage CraftImage(int kSide) {
    RenderOptions options;
    options.samplesPerAxis = 8;
    options.outlinePixels = 0.6f;
    const DomedCraft craft(DomedCraft::Detail::Miniature);
    const CraftRenderer renderer(craft, options);
    CraftView pose;
    pose.elevation = 0.30f;
    const Framing framing = renderer.Fit(pose, kSide, kSide, 0.5f);
    pose.spin = 0.1f;
    IndexedImage pixels = QuantizeSprite(renderer.Render(pose, framing, kSide, kSide),
                                         SpriteTable(), kSpriteEdgeShade, options.outlineColour);
    IconImage icon{pixels, 8, std::vector<bool>(std::size_t(kSide) * kSide, false)};
    // Transparent pixels are black in the colour image and set in the mask, so the desktop shows.
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (pixels.At(x, y) != kTransparentIndex) continue;
            icon.pixels.Set(x, y, 0);
            icon.transparent[std::size_t(y) * kSide + x] = true;
        }
    }
    return icon;
}

}  // namespace

std::vector<IconImage> RenderProgramIcon() {
    return {SaucerInTheSky(32), SaucerInTheSky(16), CraftImage(32)};
}

std::vector<IconImage> RenderLargeWindowIcon() { return {CraftImage(48)}; }

}  // namespace artgen
