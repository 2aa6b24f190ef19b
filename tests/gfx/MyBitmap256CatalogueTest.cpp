// The program's own pictures loaded through CMyBitmap256 on both display depths: every bitmap
// resource with its size and frame grid, masks that agree with the pictures, a craft frame drawn
// over a background, and the run-length encoded logo against its uncompressed copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gfx/Display.h"
#include "gfx/MyBitmap256.h"
#include "gfx/SystemPalette.h"
#include "platform/win/WinResource.h"
#include "tests/gfx/MyBitmap256TestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using bitmap_test::Canvas;
using bitmap_test::ShowPalette;

struct CatalogueEntry {
    UINT id;
    CSize size;
    CSize grid;
    CSize frame;
    BOOL mask;  // as the program loads it
};

constexpr COLORREF kWhite = RGB(255, 255, 255);

const CatalogueEntry kCatalogue[] = {
    {134, {800, 60}, {8, 1}, {100, 60}, TRUE},    {141, {960, 40}, {8, 1}, {120, 40}, TRUE},
    {146, {960, 70}, {8, 1}, {120, 70}, TRUE},    {149, {960, 50}, {8, 1}, {120, 50}, TRUE},
    {151, {240, 20}, {8, 1}, {30, 20}, TRUE},     {148, {24, 8}, {3, 1}, {8, 8}, TRUE},
    {140, {80, 60}, {1, 1}, {80, 60}, TRUE},      {142, {80, 60}, {1, 1}, {80, 60}, TRUE},
    {143, {80, 60}, {1, 1}, {80, 60}, TRUE},      {150, {80, 60}, {1, 1}, {80, 60}, TRUE},
    {154, {110, 120}, {1, 1}, {110, 120}, FALSE},
};
// The sprite sheets: white (index 255) is their only transparent colour and no other entry of
// their table is white, so a drawn white pixel means a transparent one.
const UINT kSpriteSheets[] = {134, 141, 146, 149, 151, 148};

class MyBitmap256CatalogueTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { gfx::Display::Reset(GetParam()); }
    void TearDown() override { gfx::Display::Reset(32); }

    static const CatalogueEntry& Entry(UINT id) {
        for (const CatalogueEntry& e : kCatalogue)
            if (e.id == id) return e;
        ADD_FAILURE() << "no catalogue entry " << id;
        return kCatalogue[0];
    }

    test_support::HeadlessScreen m_screen{640, 480};
    bitmap_test::MessageRecorder m_messages;
};

TEST_P(MyBitmap256CatalogueTest, EveryPictureLoadsWithItsSizeAndFrameGrid) {
    for (const CatalogueEntry& e : kCatalogue) {
        CMyBitmap256 bm;
        ASSERT_TRUE(bm.LoadBitmapResource(e.id, e.mask)) << e.id;
        EXPECT_TRUE(bm.m_bLoaded) << e.id;
        EXPECT_EQ(bm.m_size, e.size) << e.id;
        EXPECT_NE(bm.m_pPalette, nullptr) << e.id;
        EXPECT_NE(bm.m_pBitmap, nullptr) << e.id;
        EXPECT_EQ(bm.m_pMask != nullptr, e.mask != FALSE) << e.id;
        EXPECT_EQ(bm.m_grid, CSize(1, 1)) << e.id;  // loading leaves the grid to the owner
        bm.m_grid = e.grid;
        EXPECT_EQ(bm.GetFrameSize(), e.frame) << e.id;
    }
    CMyBitmap256 missing;
    EXPECT_FALSE(missing.LoadBitmapResource(999, TRUE));
    EXPECT_FALSE(missing.m_bLoaded);
    EXPECT_TRUE(m_messages.messages().empty());
}

TEST_P(MyBitmap256CatalogueTest, SpriteMasksMarkExactlyTheWhitePixels) {
    for (UINT id : kSpriteSheets) {
        const CatalogueEntry& e = Entry(id);
        CMyBitmap256 bm;
        ASSERT_TRUE(bm.LoadBitmapResource(id, TRUE)) << id;
        ShowPalette(bm.m_pPalette);
        Canvas canvas(e.size.cx, e.size.cy);
        ASSERT_TRUE(bm.BltImage(canvas.dc(), 0, 0, e.size.cx, e.size.cy, 0, 0, SRCCOPY));
        int transparent = 0, opaque = 0;
        for (int y = 0; y < e.size.cy; ++y)
            for (int x = 0; x < e.size.cx; ++x) {
                const bool white = canvas.At(x, y) == kWhite;
                (white ? transparent : opaque)++;
                ASSERT_EQ(bm.HitTest(x, y), white ? FALSE : TRUE) << id << " at " << x << "," << y;
            }
        EXPECT_GT(transparent, 0) << id;
        EXPECT_GT(opaque, 0) << id;
    }
}

TEST_P(MyBitmap256CatalogueTest, CraftFrameOverABackgroundShowsItWhereThePictureIsWhite) {
    for (UINT id : {134u, 148u}) {
        const CatalogueEntry& e = Entry(id);
        CMyBitmap256 bm;
        ASSERT_TRUE(bm.LoadBitmapResource(id, TRUE)) << id;
        bm.m_grid = e.grid;
        ShowPalette(bm.m_pPalette);
        const int frame = e.grid.cx - 1;
        Canvas picture(e.frame.cx, e.frame.cy);
        bm.BltImage(picture.dc(), 0, 0, e.frame.cx, e.frame.cy, frame * e.frame.cx, 0, SRCCOPY);

        Canvas canvas(e.frame.cx + 4, e.frame.cy + 4);
        canvas.FillPattern();
        const auto before = canvas.Read();
        ASSERT_TRUE(bm.DrawFrame(canvas.dc(), 2, 2, frame));
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const COLORREF was = before[std::size_t(y * canvas.width() + x)];
                const bool inside = x >= 2 && y >= 2 && x < e.frame.cx + 2 && y < e.frame.cy + 2;
                const COLORREF drawn = inside ? picture.At(x - 2, y - 2) : kWhite;
                ASSERT_EQ(canvas.At(x, y), drawn == kWhite ? was : drawn)
                    << id << " at " << x << "," << y;
            }
    }
}

// The uncompressed copy of the logo that the resource build writes into the build tree.
std::filesystem::path FindPlainLogo() {
    const char* dir = std::getenv("ORVANDEL_TEST_BINARY_DIR");
    if (dir == nullptr) return {};
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->path().filename() == "154-plain.bmp") return it->path();
    }
    return {};
}

TEST_P(MyBitmap256CatalogueTest, EncodedLogoEqualsItsUncompressedCopy) {
    const std::filesystem::path plainPath = FindPlainLogo();
    ASSERT_FALSE(plainPath.empty()) << "154-plain.bmp not found under ORVANDEL_TEST_BINARY_DIR";
    std::ifstream in(plainPath, std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), 14u + 40u + 1024u);
    BITMAPINFOHEADER header;
    std::memcpy(&header, file.data() + 14, sizeof header);
    ASSERT_EQ(header.biCompression, DWORD(BI_RGB));
    ASSERT_EQ(header.biWidth, 110);
    ASSERT_EQ(header.biHeight, 120);
    const std::size_t rowBytes = 112;
    const std::uint8_t* table = file.data() + 14 + header.biSize;
    const std::uint8_t* rows = table + 1024;
    ASSERT_GE(file.size(), std::size_t(rows - file.data()) + rowBytes * 120);

    const auto span = win::ResourceBytes(RT_BITMAP_ID, 154);
    ASSERT_GE(span.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER encodedHeader;
    std::memcpy(&encodedHeader, span.data(), sizeof encodedHeader);
    ASSERT_EQ(encodedHeader.biCompression, DWORD(BI_RLE8)) << "the resource is meant to be encoded";

    CMyBitmap256 encoded, plain;
    ASSERT_TRUE(encoded.LoadBitmapResource(154, FALSE));
    ASSERT_TRUE(plain.LoadBitmap(plainPath.string().c_str(), FALSE));
    ShowPalette(encoded.m_pPalette);
    Canvas a(110, 120), b(110, 120);
    ASSERT_TRUE(encoded.BltImage(a.dc(), 0, 0, 110, 120, 0, 0, SRCCOPY));
    ASSERT_TRUE(plain.BltImage(b.dc(), 0, 0, 110, 120, 0, 0, SRCCOPY));

    // Both show the copy's own pixels: its table's colours, or on the 8-bit display the static
    // colours at the static indices.
    std::set<COLORREF> colours;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 110; ++x) {
            const int index = rows[std::size_t(119 - y) * rowBytes + std::size_t(x)];
            COLORREF want;
            if (GetParam() == 8 && gfx::SystemPalette::IsStatic(index)) {
                const gfx::PaletteColor c = gfx::SystemPalette::StaticColor(index);
                want = RGB(c.r, c.g, c.b);
            } else {
                const std::uint8_t* q = table + 4 * index;
                want = RGB(q[2], q[1], q[0]);
            }
            colours.insert(want);
            ASSERT_EQ(a.At(x, y), want) << "encoded at " << x << "," << y;
            ASSERT_EQ(b.At(x, y), want) << "plain at " << x << "," << y;
        }
    EXPECT_GE(colours.size(), 4u) << "a logo of so few colours compares nothing";
    EXPECT_TRUE(m_messages.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Depths, MyBitmap256CatalogueTest, ::testing::Values(32, 8),
                         [](const auto& info) { return "Depth" + std::to_string(info.param); });

}  // namespace
