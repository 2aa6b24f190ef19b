#include "ArtCatalogue.h"

#include "BmpFile.h"
#include "CabinSaucer.h"
#include "DomedCraft.h"
#include "IconFile.h"
#include "LanderCraft.h"
#include "Logo.h"
#include "ProgramIcon.h"
#include "SilverSaucer.h"
#include "SpriteSheet.h"
#include "StarSheet.h"
#include "StillPicture.h"

namespace artgen {

namespace {

// The craft are seen from a little above; type 4 flies banked.
constexpr float kElevation = 0.22f;
constexpr float kType4Bank = 0.28f;
constexpr float kStillElevation = 0.35f;

std::vector<std::uint8_t> Sheet(const CraftModel& model, SheetLayout layout,
                                RenderOptions options = {}) {
    return EncodeBmpFile(RenderSpriteSheet(model, layout, options), BmpCompression::None);
}

std::vector<std::uint8_t> Still(const CraftModel& model, StillLayout layout) {
    return EncodeBmpFile(RenderStillPicture(model, layout), BmpCompression::None);
}

RenderOptions MiniatureOptions() {
    RenderOptions o;
    o.samplesPerAxis = 8;
    o.outlinePixels = 0.5f;
    return o;
}

}  // namespace

std::vector<ArtFile> ArtCatalogue() {
    return {
        {"134.bmp",
         [] {
             return Sheet(DomedCraft{}, {100, 60, kElevation, 0, 1});
         }},
        {"141.bmp",
         [] {
             return Sheet(CabinSaucer{}, {120, 40, 0.20f, 0, 1});
         }},
        {"146.bmp",
         [] {
             return Sheet(LanderCraft{}, {120, 70, kElevation, 0, 1});
         }},
        {"149.bmp",
         [] {
             return Sheet(SilverSaucer{}, {120, 50, 0.24f, kType4Bank, 1});
         }},
        {"151.bmp",
         [] {
             return Sheet(DomedCraft{DomedCraft::Detail::Miniature}, {30, 20, 0.30f, 0, 0.5f},
                          MiniatureOptions());
         }},
        {"148.bmp", [] { return EncodeBmpFile(RenderStarSheet(), BmpCompression::None); }},
        {"140.bmp",
         [] {
             return Still(CabinSaucer{}, {80, 60, kStillElevation, 0, 0.1f});
         }},
        {"142.bmp",
         [] {
             return Still(DomedCraft{}, {80, 60, kStillElevation, 0, 0.1f});
         }},
        {"143.bmp",
         [] {
             return Still(LanderCraft{}, {80, 60, kStillElevation, 0, 0.3f});
         }},
        {"150.bmp",
         [] {
             return Still(SilverSaucer{}, {80, 60, kStillElevation, kType4Bank, 0.1f});
         }},
        {"154.bmp", [] { return EncodeBmpFile(RenderLogo(), BmpCompression::Rle8); }},
        // The logo once more without compression, for checking the encoded copy against.
        {"154-plain.bmp", [] { return EncodeBmpFile(RenderLogo(), BmpCompression::None); }},
        {"blank.cur", [] { return EncodeBlankCursorFile(); }},
        {"orvandel.ico", [] { return EncodeIconFile(RenderProgramIcon()); }},
    };
}

}  // namespace artgen
