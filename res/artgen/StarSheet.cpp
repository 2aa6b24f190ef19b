#include "StarSheet.h"

#include "Palettes.h"
#include "StaticColors.h"

namespace artgen {

namespace {

constexpr int kFrame = 8;
constexpr int kCentre = 3;

// Star shades come from the artwork's grey ramp: never the transparent white, and never the
// yellowish cream of the static colours.
std::uint8_t Grey(float level) {
    return std::uint8_t(
        SpriteTable().Nearest({level, level, level}, kFirstArtworkIndex, kLastArtworkIndex));
}

// The four pixels at distance `arm` from the centre of `frame`, left, right, above and below.
void PutArms(IndexedImage& sheet, int frame, int arm, float level) {
    const int cx = frame * kFrame + kCentre, cy = kCentre;
    const std::uint8_t colour = Grey(level);
    sheet.Set(cx - arm, cy, colour);
    sheet.Set(cx + arm, cy, colour);
    sheet.Set(cx, cy - arm, colour);
    sheet.Set(cx, cy + arm, colour);
}

}  // namespace

IndexedImage RenderStarSheet() {
    IndexedImage sheet(3 * kFrame, kFrame, SpriteTable(), kTransparentIndex);
    sheet.Set(kCentre, kCentre, Grey(0.75f));

    sheet.Set(kFrame + kCentre, kCentre, Grey(0.82f));
    PutArms(sheet, 1, 1, 0.50f);

    sheet.Set(2 * kFrame + kCentre, kCentre, Grey(0.95f));
    PutArms(sheet, 2, 1, 0.74f);
    PutArms(sheet, 2, 2, 0.42f);
    return sheet;
}

}  // namespace artgen
