// The emulated 8-bit display's system palette and foreground realisation, and what the 32-bit
// display reports instead.
#include <gtest/gtest.h>

#include <random>

#include "gfx/Display.h"
#include "gfx/Palette.h"

using gfx::Display;
using gfx::Palette;
using gfx::PaletteColor;
using gfx::SystemPalette;

namespace {

// The palette a 256-colour picture gets on the 8-bit display: the system's static colours at
// both ends, the picture's own colours flagged PC_NOCOLLAPSE between.
Palette IdentityPalette(const std::vector<PaletteColor>& picture) {
    std::vector<PaletteColor> entries(256);
    for (int i = 0; i < 256; ++i) {
        if (SystemPalette::IsStatic(i))
            entries[i] = Display::System().entries()[i];
        else
            entries[i] =
                PaletteColor{picture[i].r, picture[i].g, picture[i].b, gfx::kFlagNoCollapse};
    }
    return Palette(entries);
}

std::vector<PaletteColor> RandomColors(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<PaletteColor> c(256);
    for (auto& e : c)
        e = PaletteColor{std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), 0};
    return c;
}

class SystemPaletteAt8 : public ::testing::Test {
protected:
    void SetUp() override { Display::Reset(8); }
    void TearDown() override { Display::Reset(32); }
};

}  // namespace

TEST_F(SystemPaletteAt8, StartsWithTheTwentyStaticColoursAndBlackBetween) {
    const auto& e = Display::System().entries();
    const struct {
        int index;
        PaletteColor c;
    } expected[] = {
        {0, {0, 0, 0, 0}},         {1, {128, 0, 0, 0}},       {7, {192, 192, 192, 0}},
        {8, {192, 220, 192, 0}},   {9, {166, 202, 240, 0}},   {246, {255, 251, 240, 0}},
        {247, {160, 160, 164, 0}}, {248, {128, 128, 128, 0}}, {249, {255, 0, 0, 0}},
        {252, {0, 0, 255, 0}},     {255, {255, 255, 255, 0}},
    };
    for (const auto& x : expected) EXPECT_EQ(e[x.index], x.c) << "entry " << x.index;
    for (int i = 10; i <= 245; ++i) EXPECT_EQ(e[i], (PaletteColor{0, 0, 0, 0})) << "entry " << i;
    EXPECT_EQ(Display::SystemPaletteRgb()[255], 0x00FFFFFFu);
    EXPECT_EQ(Display::SystemPaletteRgb()[9], 0x00A6CAF0u);
}

TEST_F(SystemPaletteAt8, IdentityPaletteRealisesOneToOne) {
    // Duplicates, and colours equal to static ones, must still keep their own index.
    auto colors = RandomColors(7);
    colors[40] = colors[41];
    colors[50] = {255, 255, 255, 0};
    colors[60] = {0, 0, 0, 0};
    Palette p = IdentityPalette(colors);
    const auto result = Display::Realize(p);
    EXPECT_EQ(result.mapped, 256u);
    EXPECT_TRUE(result.changed);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(p.systemIndex(i), i) << "entry " << i;
    for (int i = 10; i <= 245; ++i)
        EXPECT_TRUE(gfx::SameRgb(Display::System().entries()[i], colors[i])) << "entry " << i;
    EXPECT_EQ(Display::System().entries()[0], (PaletteColor{0, 0, 0, 0}));
    EXPECT_EQ(Display::System().entries()[255], (PaletteColor{255, 255, 255, 0}));
}

TEST_F(SystemPaletteAt8, RealisingAgainMapsNothingUntilAnotherPaletteTookOver) {
    Palette a = IdentityPalette(RandomColors(1));
    Palette b = IdentityPalette(RandomColors(2));
    EXPECT_EQ(Display::Realize(a).mapped, 256u);
    const auto again = Display::Realize(a);
    EXPECT_EQ(again.mapped, 0u);
    EXPECT_FALSE(again.changed);
    EXPECT_TRUE(Display::Realize(b).changed);
    const auto back = Display::Realize(a);
    EXPECT_EQ(back.mapped, 256u);
    EXPECT_TRUE(back.changed);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(a.systemIndex(i), i);
}

TEST_F(SystemPaletteAt8, NoCollapseDecidesBetweenOwnEntryAndStaticColour) {
    // Pure red equals static entry 249.
    std::vector<PaletteColor> entries(3, PaletteColor{255, 0, 0, 0});
    entries[1].flags = gfx::kFlagNoCollapse;
    entries[2] = {1, 2, 3, 0};
    Palette p(entries);
    Display::Realize(p);
    EXPECT_EQ(p.systemIndex(0), 249);  // collapses onto the static colour
    const int own = p.systemIndex(1);
    EXPECT_FALSE(SystemPalette::IsStatic(own));  // its own free entry
    EXPECT_TRUE(gfx::SameRgb(Display::System().entries()[own], (PaletteColor{255, 0, 0, 0})));
    const int other = p.systemIndex(2);
    EXPECT_NE(other, own);
    EXPECT_TRUE(gfx::SameRgb(Display::System().entries()[other], (PaletteColor{1, 2, 3, 0})));
}

TEST_F(SystemPaletteAt8, StaticEntriesNeverChange) {
    // A palette that wants other colours at the static indices, without PC_NOCOLLAPSE.
    std::vector<PaletteColor> entries = RandomColors(3);
    Palette p(entries);
    Display::Realize(p);
    for (int i = 0; i < 256; ++i) {
        if (SystemPalette::IsStatic(i)) {
            EXPECT_EQ(Display::System().entries()[i], SystemPalette::StaticColor(i))
                << "entry " << i;
        }
    }
}

TEST_F(SystemPaletteAt8, EqualColoursShareAnEntryAndAFullPaletteCollapsesToTheNearest) {
    // 300 distinct greys-and-blues: more than the 236 free entries.
    std::vector<PaletteColor> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back({std::uint8_t(i / 2), std::uint8_t(i % 2 * 7), 100, 0});
    entries.push_back(entries[5]);
    Palette p(entries);
    Display::Realize(p);
    EXPECT_EQ(p.systemIndex(300), p.systemIndex(5));
    // Every entry shows the colour nearest to it among those the system palette now holds.
    const auto& sys = Display::System().entries();
    for (int i = 0; i < p.size(); ++i) {
        const PaletteColor& want = p.entry(i);
        const PaletteColor& got = sys[p.systemIndex(i)];
        const int d = gfx::ColorDistance(want.r, want.g, want.b, got.r, got.g, got.b);
        for (int j = 0; j < 256; ++j)
            ASSERT_LE(d, gfx::ColorDistance(want.r, want.g, want.b, sys[j].r, sys[j].g, sys[j].b))
                << "entry " << i << " has a nearer system entry " << j;
    }
}

TEST(SystemPaletteAt32, RealisationChangesNothingAndReportsTheStaticColours) {
    Display::Reset(32);
    Palette p = Palette(RandomColors(4));
    const auto result = Display::Realize(p);
    EXPECT_EQ(result.mapped, 0u);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(Display::System().entries()[249], (PaletteColor{255, 0, 0, 0}));
    EXPECT_EQ(Display::System().entries()[100], (PaletteColor{0, 0, 0, 0}));
    EXPECT_EQ(Display::Format(), gfx::PixelFormat::Rgb32);
}

TEST_F(SystemPaletteAt8, OffScreenRealisationMapsWithoutChangingTheSystemPalette) {
    Palette shown = IdentityPalette(RandomColors(5));
    Display::Realize(shown);
    const auto before = Display::System().entries();
    Palette picture = IdentityPalette(RandomColors(6));
    const auto first = Display::Realize(picture, false);
    EXPECT_EQ(first.mapped, 256u);
    EXPECT_FALSE(first.changed);
    EXPECT_EQ(Display::System().entries(), before);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(picture.systemIndex(i), i);
    EXPECT_EQ(Display::Realize(picture, false).mapped, 0u);
    // On screen it still takes over, since it was never the foreground palette.
    EXPECT_TRUE(Display::Realize(picture, true).changed);
    EXPECT_EQ(Display::Realize(shown, false).mapped, 256u);
}
