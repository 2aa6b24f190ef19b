// Converting Indexed8 pixels to 0x00RRGGBB for presenting.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/IndexedToRgb.h"

TEST(IndexedToRgb, ConvertsTheClippedRectangleThroughTheTable) {
    gfx::Surface src(4, 3, gfx::PixelFormat::Indexed8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) src.SetPixelAt(x, y, std::uint32_t(y * 4 + x));
    std::uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = 0x00100000u * std::uint32_t(i) + 1u;
    // A 6x6 buffer standing for the screen; src's (0, 0) shows at its (1, 1).
    std::vector<std::uint32_t> screen(36, 0xDEAD);
    gfx::ConvertIndexedToRgb32(src, -1, 1, 3, 5, lut, screen.data() + 0 * 6 + 0, 6 * 4);
    // Rows 1..2 of src, columns 0..1, land at rows 0..1 of the buffer, columns 1..2.
    EXPECT_EQ(screen[0 * 6 + 0], 0xDEADu);
    EXPECT_EQ(screen[0 * 6 + 1], lut[4]);
    EXPECT_EQ(screen[0 * 6 + 2], lut[5]);
    EXPECT_EQ(screen[0 * 6 + 3], 0xDEADu);
    EXPECT_EQ(screen[1 * 6 + 1], lut[8]);
    EXPECT_EQ(screen[2 * 6 + 1], 0xDEADu);
}
