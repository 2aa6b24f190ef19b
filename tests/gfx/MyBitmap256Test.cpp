// CMyBitmap256 on both display depths: loading from files and memory, the palette, the opaque,
// transparent and silhouette draws, frames, hit testing, and the loaders' messages.
#include <gtest/gtest.h>

#include <random>

#include "gfx/Display.h"
#include "gfx/MyBitmap256.h"
#include "platform/afx/CPalette.h"
#include "tests/gfx/MyBitmap256TestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using bitmap_test::Canvas;
using bitmap_test::ColorOf;
using bitmap_test::FileBytes;
using bitmap_test::MessageRecorder;
using bitmap_test::PackDib;
using bitmap_test::PatternImage;
using bitmap_test::TempFile;
using bitmap_test::TestTable;

auto Opaque = [](int, int) { return false; };
// Transparent pixels scattered over every row and column.
auto Holes = [](int x, int y) { return (x + 2 * y) % 5 == 0; };

class MyBitmap256Test : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { gfx::Display::Reset(GetParam()); }
    void TearDown() override { gfx::Display::Reset(32); }

    // Loads a picture from a file written for the purpose.
    bool LoadFile(CMyBitmap256& bm, const std::vector<std::uint8_t>& dib, BOOL bWantMask) {
        TempFile file(FileBytes(dib));
        const bool loaded = bm.LoadBitmap(file.path().c_str(), bWantMask) != FALSE;
        bitmap_test::ShowPalette(bm.m_pPalette);
        return loaded;
    }
    // What the picture's pixel value looks like once drawn: the table's colour, as the palette
    // realises entries 10 to 245 one to one and 255 is white on both depths.
    static COLORREF Expected(std::uint8_t value) { return ColorOf(TestTable()[value]); }

    test_support::HeadlessScreen m_screen{640, 480};
    MessageRecorder m_messages;
};

TEST_P(MyBitmap256Test, FileLoadsSizeAndPixelsExactly) {
    const auto img = PatternImage(7, 5, Holes);
    CMyBitmap256 bm;
    ASSERT_TRUE(LoadFile(bm, PackDib(img), TRUE));
    EXPECT_TRUE(bm.m_bLoaded);
    EXPECT_TRUE(bm.m_bMask);
    EXPECT_EQ(bm.m_size, CSize(7, 5));
    EXPECT_NE(bm.m_pPalette, nullptr);
    EXPECT_NE(bm.m_pBitmap, nullptr);
    EXPECT_NE(bm.m_pMask, nullptr);

    Canvas canvas(7, 5);
    ASSERT_TRUE(bm.BltImage(canvas.dc(), 0, 0, 7, 5, 0, 0, SRCCOPY));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(canvas.At(x, y), Expected(img.at(x, y))) << x << "," << y;
    EXPECT_TRUE(m_messages.messages().empty());
}

TEST_P(MyBitmap256Test, ColourTableIsAlways256EntriesAfterBiSize) {
    // biClrUsed says 2 and the header is 12 bytes longer than usual: the table still starts
    // biSize bytes in and all 256 entries count, so value 255 is white and transparent.
    const auto img = PatternImage(6, 4, Holes);
    auto dib = PackDib(img);
    bitmap_test::HeaderOf(dib).biClrUsed = 2;
    bitmap_test::HeaderOf(dib).biSize = 52;
    dib.insert(dib.begin() + 40, 12, 0xEE);
    CMyBitmap256 bm;
    ASSERT_TRUE(LoadFile(bm, dib, TRUE));
    Canvas canvas(6, 4);
    bm.BltImage(canvas.dc(), 0, 0, 6, 4, 0, 0, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            ASSERT_EQ(canvas.At(x, y), Expected(img.at(x, y))) << x << "," << y;
            ASSERT_EQ(bm.HitTest(x, y), img.at(x, y) == 255 ? FALSE : TRUE) << x << "," << y;
        }
}

TEST_P(MyBitmap256Test, RowsOfAPictureWithoutImageSizeArePaddedToFourBytes) {
    // Width 30: rows of 32 bytes. Reading rows of 30 would shear every row above the bottom one.
    const auto img = PatternImage(30, 6, Opaque);
    auto dib = PackDib(img, BI_RGB, TestTable(), /*zeroSizeImage=*/true);
    EXPECT_EQ(CMyBitmap256::PackedDibBytes(bitmap_test::HeaderOf(dib)), 40u + 1024u + 32u * 6u);
    CMyBitmap256 fromFile, fromMemory;
    ASSERT_TRUE(LoadFile(fromFile, dib, FALSE));
    ASSERT_TRUE(fromMemory.CreateFromDIB(reinterpret_cast<BITMAPINFO*>(dib.data())));
    bitmap_test::ShowPalette(fromMemory.m_pPalette);
    for (CMyBitmap256* bm : {&fromFile, &fromMemory}) {
        Canvas canvas(30, 6);
        bm->BltImage(canvas.dc(), 0, 0, 30, 6, 0, 0, SRCCOPY);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(canvas.At(x, y), Expected(img.at(x, y))) << x << "," << y;
    }
}

TEST_P(MyBitmap256Test, TransparentDrawShowsDestinationWherePixelIs255) {
    const auto img = PatternImage(12, 9, Holes);
    CMyBitmap256 bm;
    ASSERT_TRUE(LoadFile(bm, PackDib(img), TRUE));

    Canvas canvas(20, 15);
    // Realise the picture's palette before reading the background, so that the colours read
    // are the ones the draw will see.
    bm.BltImage(canvas.dc(), 0, 0, 0, 0, 0, 0, SRCCOPY);
    canvas.FillPattern();
    const auto before = canvas.Read();
    ASSERT_TRUE(bm.Draw(canvas.dc(), 5, 3, 12, 9, 0, 0, FALSE));
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const COLORREF was = before[std::size_t(y * canvas.width() + x)];
            const bool inside = x >= 5 && x < 17 && y >= 3 && y < 12;
            const COLORREF want =
                inside && img.at(x - 5, y - 3) != 255 ? Expected(img.at(x - 5, y - 3)) : was;
            ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
        }
}

TEST_P(MyBitmap256Test, SilhouetteBlackensOpaquePixelsOnly) {
    const auto img = PatternImage(12, 9, Holes);
    CMyBitmap256 bm;
    ASSERT_TRUE(LoadFile(bm, PackDib(img), TRUE));

    Canvas canvas(12, 9);
    bm.BltImage(canvas.dc(), 0, 0, 0, 0, 0, 0, SRCCOPY);
    canvas.FillPattern();
    const auto before = canvas.Read();
    ASSERT_TRUE(bm.Draw(canvas.dc(), 0, 0, 12, 9, 0, 0, TRUE));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(canvas.At(x, y),
                      img.at(x, y) == 255 ? before[std::size_t(y * 12 + x)] : RGB(0, 0, 0))
                << x << "," << y;
}

TEST_P(MyBitmap256Test, WithoutMaskDrawCopiesOpaquelyWhateverMaskOnlySays) {
    const auto img = PatternImage(8, 6, Holes);
    for (BOOL maskOnly : {FALSE, TRUE}) {
        CMyBitmap256 bm;
        ASSERT_TRUE(LoadFile(bm, PackDib(img), FALSE));
        EXPECT_FALSE(bm.BltMask(nullptr, 0, 0, 8, 6, 0, 0, SRCCOPY));
        Canvas canvas(8, 6);
        canvas.FillPattern();
        ASSERT_TRUE(bm.Draw(canvas.dc(), 0, 0, 8, 6, 0, 0, maskOnly));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(canvas.At(x, y), Expected(img.at(x, y)))
                    << "maskOnly " << maskOnly << " at " << x << "," << y;
    }
}

TEST_P(MyBitmap256Test, MaskOverwritesCallersTableEntries0To254Only) {
    const auto img = PatternImage(4, 4, Holes);
    for (BOOL wantMask : {FALSE, TRUE}) {
        auto dib = PackDib(img);
        auto table = TestTable();
        table[255] = RGBQUAD{255, 255, 255, 7};
        std::memcpy(dib.data() + 40, table.data(), 1024);
        const auto original = dib;
        CMyBitmap256 bm;
        bm.m_bMask = wantMask;
        ASSERT_TRUE(bm.CreateFromDIB(reinterpret_cast<BITMAPINFO*>(dib.data()), dib.size()));
        EXPECT_EQ(bm.m_pMask != nullptr, wantMask != FALSE);
        for (int i = 0; i < 256; ++i) {
            const std::uint8_t* entry = dib.data() + 40 + 4 * i;
            const std::uint8_t* was = original.data() + 40 + 4 * i;
            const bool cleared = wantMask && i < 255;
            for (int b = 0; b < 4; ++b)
                ASSERT_EQ(entry[b], cleared ? 0 : was[b]) << "mask " << wantMask << " entry " << i;
        }
        // Header and pixels are the caller's still.
        EXPECT_TRUE(std::equal(dib.begin(), dib.begin() + 40, original.begin()));
        EXPECT_TRUE(std::equal(dib.begin() + 40 + 1024, dib.end(), original.begin() + 40 + 1024));
    }
}

TEST_P(MyBitmap256Test, HitTestTellsOpaquePixelsInsideThePicture) {
    const auto img = PatternImage(10, 7, Holes);
    CMyBitmap256 masked, unmasked;
    ASSERT_TRUE(LoadFile(masked, PackDib(img), TRUE));
    ASSERT_TRUE(LoadFile(unmasked, PackDib(img), FALSE));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(masked.HitTest(x, y), img.at(x, y) == 255 ? FALSE : TRUE) << x << "," << y;
            EXPECT_FALSE(unmasked.HitTest(x, y));
        }
    const CPoint outside[] = {{-1, 1}, {1, -1},      {10, 1},        {1, 7},
                              {10, 7}, {-100000, 3}, {3, 2147483647}};
    for (CPoint p : outside) EXPECT_FALSE(masked.HitTest(p.x, p.y)) << p.x << "," << p.y;
}

TEST_P(MyBitmap256Test, FramesOfAHundredPixelPictureInThreeColumns) {
    // Each column of the picture holds its own frame's number plus 20, so a drawn frame shows
    // where it came from; the last pixel column (99) belongs to no frame.
    raster_test::IndexImage img{100, 4, std::vector<std::uint8_t>(400)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 100; ++x)
            img.pixels[std::size_t(y * 100 + x)] = std::uint8_t(20 + x / 33 * 10 + y);
    CMyBitmap256 bm;
    ASSERT_TRUE(LoadFile(bm, PackDib(img), TRUE));
    bm.m_grid = CSize(3, 1);
    EXPECT_EQ(bm.GetFrameSize(), CSize(33, 4));

    for (int frame = 0; frame < 3; ++frame) {
        Canvas canvas(40, 6);
        bm.BltImage(canvas.dc(), 0, 0, 0, 0, 0, 0, SRCCOPY);
        canvas.FillPattern();
        const auto before = canvas.Read();
        ASSERT_TRUE(bm.DrawFrame(canvas.dc(), 2, 1, frame));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= 2 && x < 35 && y >= 1 && y < 5;
                const COLORREF want = inside ? Expected(std::uint8_t(20 + frame * 10 + (y - 1)))
                                             : before[std::size_t(y * 40 + x)];
                ASSERT_EQ(canvas.At(x, y), want) << "frame " << frame << " at " << x << "," << y;
            }
    }

    for (int beyond : {3, 4, -1}) {
        Canvas canvas(40, 6);
        canvas.FillPattern();
        const auto before = canvas.Read();
        EXPECT_TRUE(bm.DrawFrame(canvas.dc(), 0, 0, beyond));
        EXPECT_EQ(canvas.Read(), before) << "frame " << beyond;
    }
}

TEST_P(MyBitmap256Test, EmptyObjectRefusesBlitsAndDrawsNothing) {
    CMyBitmap256 bm;
    EXPECT_EQ(bm.m_size, CSize(0, 0));
    EXPECT_EQ(bm.m_grid, CSize(1, 1));
    EXPECT_FALSE(bm.m_bLoaded);
    EXPECT_FALSE(bm.m_bMask);
    Canvas canvas(8, 8);
    canvas.FillPattern();
    const auto before = canvas.Read();
    EXPECT_FALSE(bm.BltImage(canvas.dc(), 0, 0, 8, 8, 0, 0, SRCCOPY));
    EXPECT_FALSE(bm.BltMask(canvas.dc(), 0, 0, 8, 8, 0, 0, SRCCOPY));
    EXPECT_TRUE(bm.Draw(canvas.dc(), 0, 0, 8, 8, 0, 0, FALSE));
    EXPECT_TRUE(bm.Draw(canvas.dc(), 0, 0, 8, 8, 0, 0, TRUE));
    EXPECT_TRUE(bm.DrawFrame(canvas.dc(), 0, 0, 0));
    EXPECT_FALSE(bm.HitTest(0, 0));
    EXPECT_FALSE(bm.FreeBitmap());
    EXPECT_EQ(canvas.Read(), before);
}

TEST_P(MyBitmap256Test, LoadReplacesEarlierPictureAndKeepsGrid) {
    CMyBitmap256 bm;
    ASSERT_TRUE(LoadFile(bm, PackDib(PatternImage(16, 4, Holes)), TRUE));
    bm.m_grid = CSize(4, 2);
    ASSERT_TRUE(LoadFile(bm, PackDib(PatternImage(6, 10, Opaque)), FALSE));
    EXPECT_EQ(bm.m_size, CSize(6, 10));
    EXPECT_EQ(bm.m_grid, CSize(4, 2));
    EXPECT_EQ(bm.GetFrameSize(), CSize(1, 5));
    EXPECT_FALSE(bm.m_bMask);
    EXPECT_EQ(bm.m_pMask, nullptr);

    // A 24-bit picture is refused with its message and leaves the object empty.
    auto deep = PackDib(PatternImage(6, 10, Opaque), BI_RGB, TestTable(), false, 24);
    EXPECT_FALSE(LoadFile(bm, deep, TRUE));
    ASSERT_EQ(m_messages.messages(), std::vector<std::string>{"Not a 256 colour bitmap"});
    EXPECT_FALSE(bm.m_bLoaded);
    EXPECT_TRUE(bm.m_bMask);  // set by the load, whatever the outcome
    EXPECT_EQ(bm.m_pPalette, nullptr);
    EXPECT_EQ(bm.m_pBitmap, nullptr);
    EXPECT_EQ(bm.m_pMask, nullptr);
    EXPECT_EQ(bm.m_grid, CSize(4, 2));
    Canvas canvas(4, 4);
    EXPECT_FALSE(bm.BltImage(canvas.dc(), 0, 0, 4, 4, 0, 0, SRCCOPY));

    ASSERT_TRUE(LoadFile(bm, PackDib(PatternImage(3, 3, Opaque)), FALSE));
    EXPECT_TRUE(bm.FreeBitmap());
    EXPECT_FALSE(bm.FreeBitmap());
    EXPECT_EQ(bm.m_pBitmap, nullptr);
}

TEST_P(MyBitmap256Test, PaletteKeepsStaticColoursOnPaletteDisplayOnly) {
    // A table that differs from the system palette everywhere, the static ends included.
    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; ++i)
        table[std::size_t(i)] = RGBQUAD{BYTE(i ^ 0x5A), BYTE(i), BYTE(200 - i / 2), 0};
    auto dib = PackDib(PatternImage(4, 4, Opaque), BI_RGB, table);
    CMyBitmap256 bm;
    ASSERT_TRUE(bm.CreateFromDIB(reinterpret_cast<BITMAPINFO*>(dib.data()), dib.size()));
    ASSERT_NE(bm.m_pPalette, nullptr);

    PALETTEENTRY got[256], system[256];
    ASSERT_EQ(::GetPaletteEntries(HPALETTE(bm.m_pPalette->GetSafeHandle()), 0, 256, got), 256u);
    CClientDC desktop(CWnd::FromHandle(::GetDesktopWindow()));
    ::GetSystemPaletteEntries(desktop.GetSafeHdc(), 0, 256, system);
    const bool paletted = GetParam() == 8;
    for (int i = 0; i < 256; ++i) {
        const bool fixed = paletted && (i < 10 || i >= 246);
        const RGBQUAD& q = table[std::size_t(i)];
        const PALETTEENTRY want = fixed ? system[i]
                                        : PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue,
                                                       BYTE(paletted ? PC_NOCOLLAPSE : 0)};
        EXPECT_EQ(got[i].peRed, want.peRed) << i;
        EXPECT_EQ(got[i].peGreen, want.peGreen) << i;
        EXPECT_EQ(got[i].peBlue, want.peBlue) << i;
        EXPECT_EQ(got[i].peFlags, want.peFlags) << i;
    }
}

TEST_P(MyBitmap256Test, Rle8PictureEqualsItsUncompressedCopy) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 4; ++round) {
        const auto img = raster_test::RandomRunImage(rng, 5 + round * 17, 3 + round * 5);
        CMyBitmap256 plain, encoded;
        ASSERT_TRUE(LoadFile(plain, PackDib(img, BI_RGB), TRUE));
        ASSERT_TRUE(LoadFile(encoded, PackDib(img, BI_RLE8), TRUE));
        Canvas a(img.width, img.height), b(img.width, img.height);
        plain.BltImage(a.dc(), 0, 0, img.width, img.height, 0, 0, SRCCOPY);
        encoded.BltImage(b.dc(), 0, 0, img.width, img.height, 0, 0, SRCCOPY);
        EXPECT_EQ(a.Read(), b.Read()) << "round " << round;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                EXPECT_EQ(plain.HitTest(x, y), encoded.HitTest(x, y)) << x << "," << y;
    }
}

TEST_P(MyBitmap256Test, FileMessagesForMissingAndTooShortFiles) {
    CMyBitmap256 bm;
    EXPECT_FALSE(bm.LoadBitmap("/nonexistent/dir/ufo.bmp", TRUE));
    EXPECT_FALSE(bm.m_bLoaded);
    EXPECT_TRUE(bm.m_bMask);

    // Shorter than the file header: no length is left to allocate.
    TempFile tiny(std::vector<std::uint8_t>(10, 'B'));
    EXPECT_FALSE(bm.LoadBitmap(tiny.path().c_str(), FALSE));
    EXPECT_FALSE(bm.m_bMask);

    // A folder cannot be opened as a bitmap file.
    TempFile any(std::vector<std::uint8_t>{});
    const std::string folder = std::filesystem::path(any.path()).parent_path().string();
    EXPECT_FALSE(bm.LoadBitmap(folder.c_str(), FALSE));

    EXPECT_EQ(
        m_messages.messages(),
        (std::vector<std::string>{"Cannot open Bitmap -/nonexistent/dir/ufo.bmp",
                                  "CMyBitmap256::LoadBitmap() - Cannot allocate bitmap memory",
                                  "Cannot open Bitmap -" + folder}));
}

INSTANTIATE_TEST_SUITE_P(Depths, MyBitmap256Test, ::testing::Values(32, 8),
                         [](const auto& info) { return "Depth" + std::to_string(info.param); });

}  // namespace
