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

// The recipes of res/art_files.h.
std::vector<std::uint8_t> DrawType1Sheet() {
    return Sheet(DomedCraft{}, {100, 60, kElevation, 0, 1});
}
std::vector<std::uint8_t> DrawType2Sheet() { return Sheet(CabinSaucer{}, {120, 40, 0.20f, 0, 1}); }
std::vector<std::uint8_t> DrawType3Sheet() {
    return Sheet(LanderCraft{}, {120, 70, kElevation, 0, 1});
}
std::vector<std::uint8_t> DrawType4Sheet() {
    return Sheet(SilverSaucer{}, {120, 50, 0.24f, kType4Bank, 1});
}
std::vector<std::uint8_t> DrawPreviewCraftSheet() {
    return Sheet(DomedCraft{DomedCraft::Detail::Miniature}, {30, 20, 0.30f, 0, 0.5f},
                 MiniatureOptions());
}
std::vector<std::uint8_t> DrawStarSheet() {
    return EncodeBmpFile(RenderStarSheet(), BmpCompression::None);
}
std::vector<std::uint8_t> DrawStillType2() {
    return Still(CabinSaucer{}, {80, 60, kStillElevation, 0, 0.1f});
}
std::vector<std::uint8_t> DrawStillType1() {
    return Still(DomedCraft{}, {80, 60, kStillElevation, 0, 0.1f});
}
std::vector<std::uint8_t> DrawStillType3() {
    return Still(LanderCraft{}, {80, 60, kStillElevation, 0, 0.3f});
}
std::vector<std::uint8_t> DrawStillType4() {
    return Still(SilverSaucer{}, {80, 60, kStillElevation, kType4Bank, 0.1f});
}
std::vector<std::uint8_t> DrawLogo() { return EncodeBmpFile(RenderLogo(), BmpCompression::Rle8); }
std::vector<std::uint8_t> DrawPlainLogo() {
    return EncodeBmpFile(RenderLogo(), BmpCompression::None);
}
std::vector<std::uint8_t> DrawBlankCursor() { return EncodeBlankCursorFile(); }
std::vector<std::uint8_t> DrawProgramIcon() { return EncodeIconFile(RenderProgramIcon()); }
std::vector<std::uint8_t> DrawLargeWindowIcon() { return EncodeIconFile(RenderLargeWindowIcon()); }

}  // namespace

std::vector<ArtFile> ArtCatalogue() {
    return {
#define ORVANDEL_ART(id, type, file, recipe) {file, recipe},
#define ORVANDEL_ART_ONLY(file, recipe) {file, recipe},
#include "art_files.h"
#undef ORVANDEL_ART
#undef ORVANDEL_ART_ONLY
    };
}

}  // namespace artgen
