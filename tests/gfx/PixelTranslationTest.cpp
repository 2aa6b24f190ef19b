// Which pixel value a colour becomes in each format, for DIB data and for plain colours.
#include <gtest/gtest.h>

#include "gfx/ColorMatch.h"
#include "gfx/Display.h"
#include "gfx/Palette.h"
#include "gfx/PixelTranslation.h"

using gfx::Display;
using gfx::Palette;
using gfx::PaletteColor;
using gfx::PixelFormat;

TEST(ColorMatch, NearestBySquaredDistanceTiesToTheLowestIndex) {
    const PaletteColor entries[] = {
        {10, 0, 0, 0}, {0, 10, 0, 0}, {0, 10, 0, 0}, {200, 200, 200, 0}};
    EXPECT_EQ(gfx::NearestColorIndex(entries, 4, 5, 5, 0), 0);  // equally near 0 and 1
    EXPECT_EQ(gfx::NearestColorIndex(entries, 4, 0, 10, 0), 1);
    EXPECT_EQ(gfx::NearestColorIndex(entries, 4, 150, 150, 150), 3);
    EXPECT_EQ(gfx::NearestColorIndex(entries, 0, 1, 2, 3), -1);
}

TEST(ColorMatch, MonochromeIsTheNearerOfBlackAndWhite) {
    EXPECT_EQ(gfx::NearestMono(255, 255, 255), 1u);
    EXPECT_EQ(gfx::NearestMono(0, 0, 0), 0u);
    EXPECT_EQ(gfx::NearestMono(128, 128, 128), 1u);
    EXPECT_EQ(gfx::NearestMono(127, 127, 127), 0u);
    EXPECT_EQ(gfx::NearestMono(255, 255, 0), 1u);
    EXPECT_EQ(gfx::NearestMono(0, 0, 255), 0u);
}

TEST(PixelTranslation, DibColoursAt32BitsAreTheColoursThemselvesAndMonoIsNearest) {
    Display::Reset(32);
    const PaletteColor table[3] = {{0x12, 0x34, 0x56, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}};
    std::uint32_t out[256];
    gfx::BuildDibTranslation(table, 3, PixelFormat::Rgb32, nullptr, out);
    EXPECT_EQ(out[0], 0x00123456u);
    EXPECT_EQ(out[1], 0x00FFFFFFu);
    EXPECT_EQ(out[3], 0u);
    gfx::BuildDibTranslation(table, 3, PixelFormat::Mono1, nullptr, out);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[1], 1u);
    EXPECT_EQ(out[2], 0u);
}

TEST(PixelTranslation, DibColoursAt8BitsGoThroughTheRealisedPalette) {
    Display::Reset(8);
    // An identity palette whose picture repeats a colour and uses white inside the free range.
    std::vector<PaletteColor> entries(256);
    for (int i = 0; i < 256; ++i)
        entries[i] =
            gfx::SystemPalette::IsStatic(i)
                ? Display::System().entries()[i]
                : PaletteColor{std::uint8_t(i), std::uint8_t(255 - i), 40, gfx::kFlagNoCollapse};
    entries[30] = entries[20];
    entries[100] = {255, 255, 255, gfx::kFlagNoCollapse};
    Palette p(entries);
    Display::Realize(p);
    std::vector<PaletteColor> table = entries;
    table[5] = {11, 244, 41, 0};  // not in the palette: nearest is entry 11 (11, 244, 40)
    std::uint32_t out[256];
    gfx::BuildDibTranslation(table.data(), 256, PixelFormat::Indexed8, &p, out);
    for (int i = 0; i < 256; ++i) {
        if (i != 5) {
            ASSERT_EQ(out[i], std::uint32_t(i)) << "index " << i;
        }
    }
    EXPECT_EQ(out[5], 11u);
    EXPECT_EQ(gfx::PixelForPaletteEntry(PixelFormat::Indexed8, p, 200), 200u);
    // Plain colours take the nearest system entry.
    EXPECT_EQ(gfx::PixelForColor(PixelFormat::Indexed8, 250, 5, 5), 249u);
    Display::Reset(32);
}
