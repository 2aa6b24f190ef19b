// A line of text drawn straight into pixels (the caption of a title bar the display leaves to the
// program): in the font asked for, at the device scale, centred in its area and never beyond it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/Surface.h"
#include "platform/win/WinGdi.h"
#include "platform/win/text/SurfaceText.h"

namespace {

constexpr std::uint32_t kBar = 0x2F4F7F;
constexpr std::uint32_t kInk = 0xFFFFFF;

HFONT DialogFont() {
    return CreateFont(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

// The pixels a line changed, and the box around them.
struct Ink {
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int outside = 0;  // changed pixels outside the area the line was given
};

Ink Draw(int width, int height, const gfx::IntRect& area, HFONT font, int scale,
         const std::string& text) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), kBar);
    gfx::Surface surface = gfx::Surface::Wrap(pixels.data(), width, height, width * 4);
    EXPECT_TRUE(win::text::DrawLineInSurface(surface, area, font, scale, text, kInk));
    Ink ink;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] == kBar) continue;
            ++ink.count;
            if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) {
                ++ink.outside;
                continue;
            }
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    }
    return ink;
}

TEST(SurfaceText, ALineIsCentredInItsAreaFromItsLeftEdgeAndTwiceAsLargeAtScaleTwo) {
    HFONT font = DialogFont();
    const Ink one = Draw(300, 40, gfx::IntRect{10, 8, 300, 32}, font, 1, "Orvandel Settings");
    const Ink two = Draw(600, 80, gfx::IntRect{20, 16, 600, 64}, font, 2, "Orvandel Settings");
    for (const Ink* ink : {&one, &two}) {
        ASSERT_GT(ink->count, 40) << "no text";
        EXPECT_EQ(ink->outside, 0);
    }
    EXPECT_GE(one.left, 10);
    EXPECT_LE(one.left, 12) << "the text starts at the area's left edge";
    // Capitals and descenders together sit about the middle of the area's 24 rows.
    EXPECT_LE(std::abs((one.top - 8) - (32 - one.bottom)), 3) << one.top << ".." << one.bottom;
    const int w1 = one.right - one.left, w2 = two.right - two.left;
    const int h1 = one.bottom - one.top, h2 = two.bottom - two.top;
    EXPECT_NEAR(w2, 2 * w1, w1 / 8) << "drawn at the device scale, not stretched or left small";
    EXPECT_NEAR(h2, 2 * h1, 3);
    DeleteObject(font);
}

TEST(SurfaceText, NothingIsDrawnBeyondTheAreaNorForAnEmptyOne) {
    HFONT font = DialogFont();
    // The area ends within the text: the rest of the line is cut there.
    const Ink cut = Draw(200, 30, gfx::IntRect{4, 0, 40, 30}, font, 1, "A caption far too long");
    EXPECT_GT(cut.count, 10);
    EXPECT_EQ(cut.outside, 0);
    EXPECT_LE(cut.right, 40);
    const Ink none = Draw(200, 30, gfx::IntRect{50, 0, 50, 30}, font, 1, "Nothing");
    EXPECT_EQ(none.count, 0);
    // No font named: the default font draws it.
    EXPECT_GT(Draw(200, 30, gfx::IntRect{0, 0, 200, 30}, nullptr, 1, "Default").count, 20);
    DeleteObject(font);
}

}  // namespace
