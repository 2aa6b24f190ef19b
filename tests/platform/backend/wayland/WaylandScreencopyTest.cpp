// The desktop copy's pixel conversion: every shared-memory format a compositor may send, rows
// in either order, rectangles that reach outside the output, and what it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/backend/wayland/WaylandScreencopy.h"

namespace {

using backend::wayland::CopyShmRectangle;
using backend::wayland::ShmBytesPerPixel;
using backend::wayland::ShmPicture;
namespace format = backend::wayland::shm_format;

struct FormatCase {
    const char* name;
    std::uint32_t format;
    std::vector<std::uint8_t> bytes;  // one pixel in memory order
    std::uint32_t rgb;
};

// Each pixel is the colour 0x123456 (or the nearest the format holds) with a distinct value in
// any alpha or padding bits, which must not show.
const FormatCase kFormats[] = {
    {"ARGB8888", format::kArgb8888, {0x56, 0x34, 0x12, 0x80}, 0x123456},
    {"XRGB8888", format::kXrgb8888, {0x56, 0x34, 0x12, 0xFF}, 0x123456},
    {"ABGR8888", format::kAbgr8888, {0x12, 0x34, 0x56, 0x80}, 0x123456},
    {"XBGR8888", format::kXbgr8888, {0x12, 0x34, 0x56, 0xFF}, 0x123456},
    {"RGBA8888", format::kRgba8888, {0x80, 0x56, 0x34, 0x12}, 0x123456},
    {"RGBX8888", format::kRgbx8888, {0xFF, 0x56, 0x34, 0x12}, 0x123456},
    {"BGRA8888", format::kBgra8888, {0x80, 0x12, 0x34, 0x56}, 0x123456},
    {"BGRX8888", format::kBgrx8888, {0xFF, 0x12, 0x34, 0x56}, 0x123456},
    {"RGB888", format::kRgb888, {0x56, 0x34, 0x12}, 0x123456},
    {"BGR888", format::kBgr888, {0x12, 0x34, 0x56}, 0x123456},
    // Full red, no green, full blue: 0xF81F; and half steps come out rounded.
    {"RGB565 extremes", format::kRgb565, {0x1F, 0xF8}, 0xFF00FF},
    {"RGB565 green", format::kRgb565, {0xE0, 0x07}, 0x00FF00},
    // 10-bit channels 0x048, 0x0D1, 0x15A (0x12, 0x34, 0x56 widened), padding bits set.
    {"XRGB2101010", format::kXrgb2101010, {0x5A, 0x45, 0x83, 0xC4}, 0x123456},
    {"ARGB2101010", format::kArgb2101010, {0x5A, 0x45, 0x83, 0x44}, 0x123456},
    {"XBGR2101010", format::kXbgr2101010, {0x48, 0x44, 0xA3, 0xD5}, 0x123456},
    {"ABGR2101010", format::kAbgr2101010, {0x48, 0x44, 0xA3, 0x55}, 0x123456},
};

TEST(WaylandScreencopyConversion, EveryFormatGivesTheColourWithoutAlphaOrPadding) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ShmBytesPerPixel(c.format), int(c.bytes.size()));
        // Two pixels in a row, the second black, and two bytes of padding at the end of the row.
        std::vector<std::uint8_t> row(c.bytes);
        row.resize(c.bytes.size() * 2 + 2, 0);
        ShmPicture picture{c.format, 2, 1, int(row.size()), false, row.data()};
        std::uint32_t out[2] = {0xDEAD, 0xDEAD};
        ASSERT_TRUE(CopyShmRectangle(picture, 0, 0, 2, 1, out));
        EXPECT_EQ(out[0], c.rgb) << std::hex << out[0];
        EXPECT_EQ(out[1], 0u);
    }
}

// A 3 x 2 XRGB picture whose rows are padded to 16 bytes: pixel (x, y) is 0x0000yx.
std::vector<std::uint8_t> NumberedPicture(bool bottomRowFirst) {
    std::vector<std::uint8_t> bytes(2 * 16, 0xEE);
    for (int y = 0; y < 2; ++y) {
        const int memoryRow = bottomRowFirst ? 1 - y : y;
        for (int x = 0; x < 3; ++x) {
            std::uint8_t* p = &bytes[std::size_t(memoryRow * 16 + x * 4)];
            p[0] = std::uint8_t(y << 4 | x);
            p[1] = p[2] = 0;
            p[3] = 0xFF;
        }
    }
    return bytes;
}

TEST(WaylandScreencopyConversion, RowsComeTopFirstWhetherOrNotTheCompositorInvertedThem) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "y-inverted" : "top row first");
        const std::vector<std::uint8_t> bytes = NumberedPicture(inverted);
        ShmPicture picture{format::kXrgb8888, 3, 2, 16, inverted, bytes.data()};
        std::vector<std::uint32_t> out(6);
        ASSERT_TRUE(CopyShmRectangle(picture, 0, 0, 3, 2, out.data()));
        EXPECT_EQ(out, (std::vector<std::uint32_t>{0x00, 0x01, 0x02, 0x10, 0x11, 0x12}));
    }
}

TEST(WaylandScreencopyConversion, ARectangleReachingOutsideIsBlackThere) {
    const std::vector<std::uint8_t> bytes = NumberedPicture(true);
    ShmPicture picture{format::kXrgb8888, 3, 2, 16, true, bytes.data()};
    // From (-1, 1), 5 wide and 2 high: one column left of the picture, one right of it, and a
    // row below it.
    std::vector<std::uint32_t> out(10, 0xDEAD);
    ASSERT_TRUE(CopyShmRectangle(picture, -1, 1, 5, 2, out.data()));
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 0x10, 0x11, 0x12, 0, 0, 0, 0, 0, 0}));
    // Wholly outside: all black.
    std::vector<std::uint32_t> away(4, 0xDEAD);
    ASSERT_TRUE(CopyShmRectangle(picture, 10, 10, 2, 2, away.data()));
    EXPECT_EQ(away, (std::vector<std::uint32_t>(4, 0)));
}

TEST(WaylandScreencopyConversion, RefusesUnknownFormatsAndRowsLongerThanTheirStride) {
    const std::vector<std::uint8_t> bytes = NumberedPicture(false);
    std::uint32_t out[6] = {1, 2, 3, 4, 5, 6};
    const ShmPicture unknown{format::Fourcc('N', 'V', '1', '2'), 3, 2, 16, false, bytes.data()};
    EXPECT_EQ(ShmBytesPerPixel(unknown.format), 0);
    EXPECT_FALSE(CopyShmRectangle(unknown, 0, 0, 3, 2, out));
    const ShmPicture overlong{format::kXrgb8888, 5, 2, 16, false, bytes.data()};
    EXPECT_FALSE(CopyShmRectangle(overlong, 0, 0, 3, 2, out));
    EXPECT_EQ(out[0], 1u) << "nothing written";
}

}  // namespace
