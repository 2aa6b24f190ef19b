// The installed icons: one PNG at each size of the hicolor theme, with those pixel dimensions,
// an alpha channel, and a picture that fills the middle and leaves the corners clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/packaging/PackagingTestSupport.h"

namespace packaging_test {
namespace {

struct PngHeader {
    bool valid = false;
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
};

// The signature and the IHDR chunk, which the format puts first.
PngHeader ReadPngHeader(const std::string& bytes) {
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    PngHeader header;
    if (bytes.size() < 33 || bytes.compare(0, 8, kSignature) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return header;
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) << 24 |
               std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint8_t(bytes[at + 3]);
    };
    header.valid = true;
    header.width = u32(16);
    header.height = u32(20);
    header.bitDepth = std::uint8_t(bytes[24]);
    header.colourType = std::uint8_t(bytes[25]);
    return header;
}

class IconTheme : public ::testing::TestWithParam<int> {
protected:
    std::string IconPath() const {
        const std::string side = std::to_string(GetParam());
        return (InstalledTree::Get() /
                ("share/icons/hicolor/" + side + "x" + side + "/apps/orvandel.png"))
            .string();
    }
};

TEST_P(IconTheme, IsAnRgbaPngOfThatSize) {
    const PngHeader header = ReadPngHeader(ReadWholeFile(IconPath()));
    ASSERT_TRUE(header.valid) << IconPath();
    EXPECT_EQ(header.width, std::uint32_t(GetParam()));
    EXPECT_EQ(header.height, std::uint32_t(GetParam()));
    EXPECT_EQ(header.bitDepth, 8);
    EXPECT_EQ(header.colourType, 6);  // RGB with alpha
}

TEST_P(IconTheme, FillsTheMiddleAndLeavesTheCornersClear) {
    const int side = GetParam();
    // ImageMagick decodes independently of the libpng code that wrote the file.
    const ToolResult decoded = RunTool({"convert", IconPath(), "-depth", "8", "rgba:-"});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    ASSERT_EQ(decoded.out.size(), std::size_t(side) * side * 4);
    const auto alpha = [&](int x, int y) {
        return std::uint8_t(decoded.out[(std::size_t(y) * side + x) * 4 + 3]);
    };
    for (const auto& [x, y] : {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}})
        EXPECT_EQ(alpha(x, y), 0) << "corner " << x << "," << y;
    EXPECT_EQ(alpha(side / 2, side / 2), 255);
    int opaque = 0, partial = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            opaque += alpha(x, y) == 255;
            partial += alpha(x, y) > 0 && alpha(x, y) < 255;
        }
    }
    const double area = double(side) * side;
    // A round picture covers about pi/4 of its square; a blank or a full square fails.
    EXPECT_GT(opaque / area, 0.5);
    EXPECT_LT(opaque / area, 0.9);
    // Anti-aliased edges: some pixels are partly covered.
    EXPECT_GT(partial, 0);
}

INSTANTIATE_TEST_SUITE_P(EachSize, IconTheme, ::testing::ValuesIn(kIconSizes),
                         [](const auto& info) { return std::to_string(info.param) + "px"; });

}  // namespace
}  // namespace packaging_test
