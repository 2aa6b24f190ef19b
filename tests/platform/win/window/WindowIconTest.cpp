// The program's icon for window managers: icon images decoded from their bitmaps with the mask
// as transparency, the program's own sizes, and the top-level windows that carry them.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/win/WinUser.h"
#include "platform/win/window/WindowIcon.h"
#include "tests/support/TestSupport.h"

namespace {

void Put16(std::vector<BYTE>& b, std::size_t at, unsigned v) {
    b.at(at) = BYTE(v);
    b.at(at + 1) = BYTE(v >> 8);
}
void Put32(std::vector<BYTE>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + std::size_t(i)) = BYTE(v >> (8 * i));
}

// An icon image of `side` x `side` pixels at `bits` per pixel, every colour byte `value` and
// the mask set on the top row only.
std::vector<BYTE> IconBitmap(int side, int bits, BYTE value, int colours) {
    const std::size_t colourStride = (std::size_t(side) * bits + 31) / 32 * 4;
    const std::size_t maskStride = (std::size_t(side) + 31) / 32 * 4;
    std::vector<BYTE> b(40 + 4 * std::size_t(colours) + (colourStride + maskStride) * side, 0);
    Put32(b, 0, 40);
    Put32(b, 4, std::uint32_t(side));
    Put32(b, 8, std::uint32_t(2 * side));
    Put16(b, 12, 1);
    Put16(b, 14, unsigned(bits));
    Put32(b, 32, std::uint32_t(bits <= 8 ? colours : 0));
    for (int i = 0; i < colours; ++i) Put32(b, 40 + 4 * std::size_t(i), 0x00100000u * i + 0x30);
    const std::size_t colourStart = 40 + 4 * std::size_t(colours);
    for (std::size_t i = 0; i < colourStride * side; ++i) b[colourStart + i] = value;
    // Rows are stored bottom first: the last mask row is the image's top row.
    const std::size_t topMaskRow = colourStart + colourStride * side + maskStride * (side - 1);
    for (std::size_t i = 0; i < maskStride; ++i) b[topMaskRow + i] = 0xFF;
    return b;
}

TEST(WindowIcon, DecodesPalettedImagesWithTheMaskAsTransparency) {
    backend::IconImage image;
    ASSERT_TRUE(win::DecodeIconImage(IconBitmap(4, 4, 0x21, 16), &image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 4);
    ASSERT_EQ(image.argb.size(), 16u);
    // Nibbles 2 and 1 alternate; colour i is 0x00i00030. The top row is masked out.
    EXPECT_EQ(image.argb[0] >> 24, 0u);
    EXPECT_EQ(image.argb[4], 0xFF200030u);
    EXPECT_EQ(image.argb[5], 0xFF100030u);

    ASSERT_TRUE(win::DecodeIconImage(IconBitmap(3, 8, 2, 256), &image));
    EXPECT_EQ(image.argb[8], 0xFF200030u);
}

TEST(WindowIcon, ThirtyTwoBitImagesKeepTheirAlphaOrTakeTheMask) {
    backend::IconImage image;
    ASSERT_TRUE(win::DecodeIconImage(IconBitmap(2, 32, 0x80, 0), &image));
    EXPECT_EQ(image.argb[0], 0x80808080u) << "alpha of its own";
    ASSERT_TRUE(win::DecodeIconImage(IconBitmap(2, 32, 0x00, 0), &image));
    EXPECT_EQ(image.argb[0], 0x00000000u) << "masked";
    EXPECT_EQ(image.argb[2], 0xFF000000u) << "no alpha anywhere: the mask decides";
}

TEST(WindowIcon, RefusesWhatIsNoIconImage) {
    backend::IconImage image;
    std::vector<BYTE> good = IconBitmap(4, 4, 0x11, 16);
    std::vector<BYTE> truncated(good.begin(), good.end() - 1);
    std::vector<BYTE> oddHeight = good;
    Put32(oddHeight, 8, 7);
    std::vector<BYTE> compressed = good;
    Put32(compressed, 16, 1);
    std::vector<BYTE> depth = good;
    Put16(depth, 14, 16);
    std::vector<BYTE> huge = good;
    Put32(huge, 4, 100000);
    std::vector<BYTE> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto* bad : {&truncated, &oddHeight, &compressed, &depth, &huge, &png})
        EXPECT_FALSE(win::DecodeIconImage(*bad, &image));
    EXPECT_TRUE(win::DecodeIconImage(good, &image));
}

// A .res image of `records` (type, id, data), each with the header the resource compiler writes.
std::vector<BYTE> ResImage(
    const std::vector<std::tuple<unsigned, unsigned, std::vector<BYTE>>>& records) {
    std::vector<BYTE> res;
    auto record = [&](unsigned type, unsigned id, const std::vector<BYTE>& data) {
        std::vector<BYTE> header(32, 0);
        Put32(header, 0, std::uint32_t(data.size()));
        Put32(header, 4, 32);
        Put16(header, 8, 0xFFFF);
        Put16(header, 10, type);
        Put16(header, 12, 0xFFFF);
        Put16(header, 14, id);
        Put16(header, 22, 0x0809);
        res.insert(res.end(), header.begin(), header.end());
        res.insert(res.end(), data.begin(), data.end());
        while (res.size() % 4) res.push_back(0);
    };
    record(0, 0, {});
    for (const auto& [type, id, data] : records) record(type, id, data);
    return res;
}

// An icon group naming images by id, with the side and depth of each.
std::vector<BYTE> IconGroup(const std::vector<std::tuple<int, int, unsigned>>& images) {
    std::vector<BYTE> g(6 + 14 * images.size(), 0);
    Put16(g, 2, 1);
    Put16(g, 4, unsigned(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto [side, bits, id] = images[i];
        g[6 + 14 * i] = BYTE(side);
        g[7 + 14 * i] = BYTE(side);
        Put16(g, 10 + 14 * i, unsigned(bits));
        Put16(g, 18 + 14 * i, id);
    }
    return g;
}

TEST(WindowIcon, LaterIconGroupsAddOnlyTheSizesEarlierOnesLack) {
    // Group 129 comes first in the image and has a 32-pixel image of more colours; group 128
    // still decides that size.
    const std::vector<BYTE> bytes = ResImage({
        {RT_GROUP_ICON_ID, 129, IconGroup({{32, 8, 3}, {48, 8, 4}})},
        {RT_GROUP_ICON_ID, 128, IconGroup({{32, 4, 1}, {16, 4, 2}})},
        {RT_ICON_ID, 1, IconBitmap(32, 4, 0x11, 16)},
        {RT_ICON_ID, 2, IconBitmap(16, 4, 0x11, 16)},
        {RT_ICON_ID, 3, IconBitmap(32, 8, 0x01, 256)},
        {RT_ICON_ID, 4, IconBitmap(48, 8, 0x01, 256)},
    });
    const win::ResourceImage resources(bytes);
    ASSERT_TRUE(resources.IsValid());
    const std::vector<backend::IconImage> images = win::IconImagesOf(resources);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].width, 16);
    EXPECT_EQ(images[1].width, 32);
    EXPECT_EQ(images[1].argb[32], 0xFF100030u) << "the 16-colour image of group 128";
    EXPECT_EQ(images[2].width, 48);
}

TEST(WindowIcon, TheProgramsIconComesAtSixteenThirtyTwoAndFortyEight) {
    const std::vector<backend::IconImage>& images = win::ProgramIconImages();
    ASSERT_EQ(images.size(), 3u);
    const int sides[] = {16, 32, 48};
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i].width, sides[i]);
        EXPECT_EQ(images[i].height, sides[i]);
        int opaque = 0;
        for (std::uint32_t p : images[i].argb) opaque += (p >> 24) == 0xFF;
        EXPECT_GT(opaque, sides[i] * sides[i] / 4) << sides[i];
    }
    // At 32 pixels the 256-colour craft stands for the size: the desktop shows round it.
    int clear = 0;
    for (std::uint32_t p : images[1].argb) clear += (p >> 24) == 0;
    EXPECT_GT(clear, 0);
}

TEST(WindowIcon, TopLevelWindowsCarryItAndTheFullScreenSaverDoesNot) {
    test_support::HeadlessScreen screen{320, 200};
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "WindowIconTest";
    RegisterClass(&wc);
    HWND framed = CreateWindowEx(0, "WindowIconTest", "Framed", WS_OVERLAPPED, 10, 10, 100, 80,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND full = CreateWindowEx(WS_EX_TOPMOST, "WindowIconTest", "Full", WS_POPUP, 0, 0, 320, 200,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(framed, nullptr);
    ASSERT_NE(full, nullptr);
    std::vector<backend::NativeId> ids = screen.backend().WindowIds();
    ASSERT_EQ(ids.size(), 2u);
    const auto& framedIcons = screen.backend().Window(ids[0])->request.icons;
    ASSERT_EQ(framedIcons.size(), 3u);
    EXPECT_EQ(framedIcons[2].width, 48);
    EXPECT_TRUE(screen.backend().Window(ids[1])->request.fullScreen);
    EXPECT_TRUE(screen.backend().Window(ids[1])->request.icons.empty());
    DestroyWindow(framed);
    DestroyWindow(full);
}

}  // namespace
