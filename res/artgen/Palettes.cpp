#include "Palettes.h"

#include "ColorRamp.h"
#include "StaticColors.h"

namespace artgen {

namespace {

ColorTable BuildSpriteTable() {
    ColorTable t;
    PutStaticColors(t);
    // The ramps stop short of pure white: white is the sprite sheets' transparent colour, and a
    // highlight must stay opaque.
    FillRamp(t, 10, 64, {{12, 12, 12}, {128, 128, 128}, {242, 242, 242}});                 // greys
    FillRamp(t, 74, 64, {{8, 12, 22}, {62, 80, 106}, {136, 158, 188}, {226, 234, 246}});   // steel
    FillRamp(t, 138, 24, {{6, 22, 32}, {26, 86, 110}, {104, 188, 212}, {222, 246, 250}});  // glass
    FillRamp(t, 162, 16, {{0, 36, 4}, {30, 196, 60}, {200, 255, 200}});      // green light
    FillRamp(t, 178, 14, {{48, 4, 2}, {222, 36, 24}, {255, 180, 160}});      // red light
    FillRamp(t, 192, 18, {{56, 36, 4}, {232, 172, 44}, {255, 246, 200}});    // windows
    FillRamp(t, 210, 36, {{14, 16, 20}, {118, 124, 134}, {238, 240, 246}});  // blue-greys
    return t;
}

ColorTable BuildPictureTable() {
    ColorTable t;
    PutStaticColors(t);
    FillRamp(t, 10, 40, {{6, 6, 6}, {250, 250, 250}});                                    // greys
    FillRamp(t, 50, 40, {{8, 12, 22}, {62, 80, 106}, {136, 158, 188}, {232, 238, 248}});  // steel
    FillRamp(t, 90, 16, {{40, 42, 48}, {150, 156, 166}, {240, 242, 248}});                // silver
    FillRamp(t, 106, 16, {{6, 26, 36}, {40, 150, 180}, {214, 246, 252}});                 // glass
    // Ten hue ramps of twelve shades each, dark through saturated to pastel.
    const Rgb8 hues[10] = {{200, 30, 30},  {230, 120, 20}, {240, 210, 30}, {140, 200, 30},
                           {30, 160, 50},  {20, 170, 170}, {40, 80, 210},  {120, 50, 190},
                           {210, 50, 150}, {200, 140, 100}};
    for (int h = 0; h < 10; ++h) {
        const Rgb8 c = hues[h];
        const Rgb8 dark{std::uint8_t(c.r / 7), std::uint8_t(c.g / 7), std::uint8_t(c.b / 7)};
        const Rgb8 pastel{std::uint8_t(c.r + (255 - c.r) * 4 / 5),
                          std::uint8_t(c.g + (255 - c.g) * 4 / 5),
                          std::uint8_t(c.b + (255 - c.b) * 4 / 5)};
        FillRamp(t, 122 + 12 * h, 12, {dark, c, pastel});
    }
    FillRamp(t, 242, 4, {{226, 220, 206}, {250, 246, 236}});  // warm lights
    return t;
}

}  // namespace

const ColorTable& SpriteTable() {
    static const ColorTable table = BuildSpriteTable();
    return table;
}

const ColorTable& PictureTable() {
    static const ColorTable table = BuildPictureTable();
    return table;
}

}  // namespace artgen
