// CMyBitmap256 against hostile pictures: truncated data, lying sizes, huge dimensions, and RLE8
// codes that try to leave the picture. Each is refused silently or clipped; run under ASan and
// UBSan this also shows that nothing is read or written out of bounds.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <utility>

#include "gfx/Display.h"
#include "gfx/MyBitmap256.h"
#include "tests/gfx/MyBitmap256TestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using bitmap_test::Canvas;
using bitmap_test::ColorOf;
using bitmap_test::FileBytes;
using bitmap_test::HeaderOf;
using bitmap_test::MessageRecorder;
using bitmap_test::PackDib;
using bitmap_test::PatternImage;
using bitmap_test::TempFile;
using bitmap_test::TestTable;

using Dib = std::vector<std::uint8_t>;

class MyBitmap256HostileTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { gfx::Display::Reset(GetParam()); }
    void TearDown() override { gfx::Display::Reset(32); }

    // Loads `dib` both from memory (exactly its bytes readable, in a buffer of its own size so
    // that ASan sees any overread) and from a file; both must agree.
    bool LoadBoth(const Dib& dib, CMyBitmap256& fromFile) {
        std::vector<std::uint8_t> exact(dib);
        CMyBitmap256 fromMemory;
        fromMemory.m_bMask = TRUE;
        const BOOL memoryResult =
            exact.empty() ? fromMemory.CreateFromDIB(nullptr, 0)
                          : fromMemory.CreateFromDIB(reinterpret_cast<BITMAPINFO*>(exact.data()),
                                                     exact.size());
        TempFile file(FileBytes(dib));
        const BOOL fileResult = fromFile.LoadBitmap(file.path().c_str(), TRUE);
        EXPECT_EQ(memoryResult, fileResult);
        EXPECT_EQ(fromFile.m_bLoaded, fileResult);
        bitmap_test::ShowPalette(fromFile.m_pPalette);
        if (!fileResult) {
            EXPECT_EQ(fromFile.m_pBitmap, nullptr);
            EXPECT_EQ(fromFile.m_pMask, nullptr);
            EXPECT_EQ(fromFile.m_pPalette, nullptr);
        }
        return fileResult != FALSE;
    }

    test_support::HeadlessScreen m_screen{640, 480};
    MessageRecorder m_messages;
};

Dib Valid(DWORD compression = BI_RGB) {
    return PackDib(PatternImage(9, 6, [](int, int) { return false; }), compression);
}

// A picture of width x height pixels whose RLE8 data is the two bytes of the end-of-bitmap code:
// with its file header, 1080 bytes.
std::function<Dib()> TinyHugeRle8(LONG width, LONG height) {
    return [=] {
        Dib d = Valid(BI_RLE8);
        d.resize(40 + 1024);
        d.push_back(0);
        d.push_back(1);
        auto& h = HeaderOf(d);
        h.biWidth = width;
        h.biHeight = height;
        h.biSizeImage = 2;
        return d;
    };
}

struct Refusal {
    const char* name;
    std::function<Dib()> make;
};

TEST_P(MyBitmap256HostileTest, MalformedPicturesAreRefusedSilently) {
    auto edit = [](DWORD compression, std::function<void(BITMAPINFOHEADER&)> change) {
        return [=] {
            Dib d = Valid(compression);
            change(HeaderOf(d));
            return d;
        };
    };
    const Refusal cases[] = {
        {"empty", [] { return Dib{}; }},
        {"shorter than the header",
         [] {
             Dib d = Valid();
             d.resize(39);
             return d;
         }},
        {"header only",
         [] {
             Dib d = Valid();
             d.resize(40);
             return d;
         }},
        {"colour table cut short",
         [] {
             Dib d = Valid();
             d.resize(40 + 1000);
             return d;
         }},
        {"no pixels",
         [] {
             Dib d = Valid();
             d.resize(40 + 1024);
             return d;
         }},
        {"last row cut short",
         [] {
             Dib d = Valid();
             d.resize(d.size() - 4);
             return d;
         }},
        {"rle cut after the table",
         [] {
             Dib d = Valid(BI_RLE8);
             d.resize(40 + 1024);
             return d;
         }},
        {"biSize 0", edit(BI_RGB, [](auto& h) { h.biSize = 0; })},
        {"biSize 39", edit(BI_RGB, [](auto& h) { h.biSize = 39; })},
        {"biSize past the data", edit(BI_RGB, [](auto& h) { h.biSize = 4000; })},
        {"biSize huge", edit(BI_RGB, [](auto& h) { h.biSize = 0xFFFFFFF0u; })},
        {"biSizeImage larger than the data", edit(BI_RGB, [](auto& h) { h.biSizeImage += 1; })},
        {"rle biSizeImage larger than the data",
         edit(BI_RLE8, [](auto& h) { h.biSizeImage = 0xFFFFFFFFu; })},
        {"biSizeImage smaller than the rows", edit(BI_RGB, [](auto& h) { h.biSizeImage = 12; })},
        {"width 0", edit(BI_RGB, [](auto& h) { h.biWidth = 0; })},
        {"width negative", edit(BI_RGB, [](auto& h) { h.biWidth = -9; })},
        {"width INT_MIN", edit(BI_RGB, [](auto& h) { h.biWidth = INT_MIN; })},
        {"width 65536", edit(BI_RGB, [](auto& h) { h.biWidth = 65536; })},
        {"height 0", edit(BI_RGB, [](auto& h) { h.biHeight = 0; })},
        {"height negative (top-down)", edit(BI_RGB, [](auto& h) { h.biHeight = -6; })},
        {"height 65536", edit(BI_RGB, [](auto& h) { h.biHeight = 65536; })},
        {"width times height past 32 bits",
         edit(BI_RGB, [](auto& h) { h.biWidth = h.biHeight = 65535; })},
        {"rows past the data", edit(BI_RGB,
                                    [](auto& h) {
                                        h.biHeight = 7;
                                        h.biSizeImage = 0;
                                    })},
        // A few bytes of RLE8 codes may claim a picture of gigabytes; past the pixel cap the
        // header is refused before anything is allocated.
        {"rle8 16384x16384 in 1080 bytes", TinyHugeRle8(16384, 16384)},
        {"rle8 32768x32768 in 1080 bytes", TinyHugeRle8(32768, 32768)},
        {"rle8 65535x65535 in 1080 bytes", TinyHugeRle8(65535, 65535)},
        {"rle8 one row past the cap", TinyHugeRle8(4096, 4097)},
        {"rle8 65535 wide, just past the cap", TinyHugeRle8(65535, 257)},
        {"unknown compression", edit(BI_RGB, [](auto& h) { h.biCompression = 3; })},
        {"rle4", edit(BI_RGB, [](auto& h) { h.biCompression = BI_RLE4; })},
    };
    for (const Refusal& c : cases) {
        CMyBitmap256 bm;
        EXPECT_FALSE(LoadBoth(c.make(), bm)) << c.name;
    }
    EXPECT_TRUE(m_messages.messages().empty());
}

TEST_P(MyBitmap256HostileTest, EveryTruncationOfAValidFileIsRefusedOrComplete) {
    for (DWORD compression : {BI_RGB, BI_RLE8}) {
        const Dib full = Valid(compression);
        for (std::size_t n = 0; n < full.size(); ++n) {
            Dib cut(full.begin(), full.begin() + std::ptrdiff_t(n));
            // RLE8 data keeps its declared size, so a cut one claims more than it holds.
            CMyBitmap256 bm;
            ASSERT_FALSE(LoadBoth(cut, bm)) << "compression " << compression << " length " << n;
        }
        CMyBitmap256 bm;
        EXPECT_TRUE(LoadBoth(full, bm));
    }
    EXPECT_TRUE(m_messages.messages().empty());
}

TEST_P(MyBitmap256HostileTest, PicturesUpToThePixelCapStillLoad) {
    for (const auto& [width, height] : {std::pair<LONG, LONG>{4096, 4096}, {65535, 256}}) {
        CMyBitmap256 bm;
        ASSERT_TRUE(LoadBoth(TinyHugeRle8(width, height)(), bm)) << width << "x" << height;
        EXPECT_EQ(bm.m_size, CSize(width, height));
        // Unset pixels are black, and the mask marks them opaque.
        Canvas canvas(4, 4);
        canvas.FillPattern();
        bm.BltImage(canvas.dc(), 0, 0, 4, 4, width - 4, height - 4, SRCCOPY);
        EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 0));
        EXPECT_TRUE(bm.HitTest(width - 1, 0));
    }
    EXPECT_TRUE(m_messages.messages().empty());
}

// An RLE8 picture of 6x4 from raw codes, over a table where value v is TestTable()[v].
Dib Rle(std::vector<std::uint8_t> codes, int width = 6, int height = 4) {
    raster_test::IndexImage dummy{width, height,
                                  std::vector<std::uint8_t>(std::size_t(width * height))};
    Dib d = PackDib(dummy, BI_RGB);
    d.resize(40 + 1024);
    d.insert(d.end(), codes.begin(), codes.end());
    auto& h = HeaderOf(d);
    h.biCompression = BI_RLE8;
    h.biSizeImage = DWORD(codes.size());
    return d;
}

struct Clipping {
    const char* name;
    std::vector<std::uint8_t> codes;
    // The expected picture, top row first; 0 where nothing was set.
    std::vector<std::uint8_t> picture;
};

TEST_P(MyBitmap256HostileTest, Rle8CodesThatLeaveThePictureAreClipped) {
    const Clipping cases[] = {
        {"run past the row end stays in its row",
         {20, 50, 0, 0, 2, 60, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 60, 0, 0, 0, 0, 50, 50, 50, 50, 50, 50}},
        {"absolute run past the row end stays in its row",
         {0, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 1, 71, 0, 0, 1, 70, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 70, 0, 0, 0, 0, 0, 11, 12, 13, 14, 15, 16}},
        {"delta right past the row end",
         {0, 2, 200, 0, 3, 80, 0, 0, 1, 90, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"delta up past the top",
         {1, 30, 0, 2, 1, 250, 5, 40, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0}},
        {"end-of-line chain past the top",
         {2, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 99, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 40, 0, 0, 0, 0}},
        {"more rows than the height",
         {6, 11, 0, 0, 6, 12, 0, 0, 6, 13, 0, 0, 6, 14, 0, 0, 6, 15, 0, 0, 6, 16, 0, 0, 0, 1},
         {14, 14, 14, 14, 14, 14, 13, 13, 13, 13, 13, 13,
          12, 12, 12, 12, 12, 12, 11, 11, 11, 11, 11, 11}},
        {"absolute run cut by the end of the data",
         {0, 200, 21, 22, 23},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 21, 22, 23, 0, 0, 0}},
        {"delta cut by the end of the data",
         {3, 33, 0, 2, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 33, 33, 33, 0, 0, 0}},
        {"odd final byte", {2, 44, 0}, {0, 0, 0, 0, 0, 0, 0,  0,  0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 44, 44, 0, 0, 0, 0}},
    };
    for (const Clipping& c : cases) {
        CMyBitmap256 bm;
        ASSERT_TRUE(LoadBoth(Rle(c.codes), bm)) << c.name;
        Canvas canvas(8, 6);
        canvas.FillPattern();
        const auto before = canvas.Read();
        bm.BltImage(canvas.dc(), 1, 1, 6, 4, 0, 0, SRCCOPY);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 1 && x < 7 && y >= 1 && y < 5;
                const COLORREF want =
                    inside ? ColorOf(TestTable()[c.picture[std::size_t((y - 1) * 6 + x - 1)]])
                           : before[std::size_t(y * 8 + x)];
                ASSERT_EQ(canvas.At(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
    EXPECT_TRUE(m_messages.messages().empty());
}

TEST_P(MyBitmap256HostileTest, MemoryFormTrustingTheHeaderRefusesEncodedDataOfUnknownLength) {
    Dib d = Valid(BI_RLE8);
    HeaderOf(d).biSizeImage = 0;
    CMyBitmap256 bm;
    EXPECT_FALSE(bm.CreateFromDIB(reinterpret_cast<BITMAPINFO*>(d.data())));
    EXPECT_FALSE(bm.CreateFromDIB(nullptr));
    EXPECT_FALSE(bm.m_bLoaded);
}

TEST_P(MyBitmap256HostileTest, OddGridsHaveNoFramesAndDoNotDivideByZero) {
    CMyBitmap256 bm;
    ASSERT_TRUE(LoadBoth(Valid(), bm));
    Canvas canvas(10, 8);
    canvas.FillPattern();
    const auto before = canvas.Read();
    for (CSize grid : {CSize(0, 1), CSize(1, 0), CSize(-3, 2), CSize(2, -3), CSize(65536, 65536)}) {
        bm.m_grid = grid;
        EXPECT_TRUE(bm.DrawFrame(canvas.dc(), 0, 0, 0));
        if (grid.cx <= 0 || grid.cy <= 0) {
            EXPECT_EQ(bm.GetFrameSize(), CSize(0, 0));
        }
    }
    bm.m_grid = CSize(65536, 65536);
    EXPECT_TRUE(bm.DrawFrame(canvas.dc(), 0, 0, INT_MAX));
    EXPECT_EQ(canvas.Read(), before);
}

INSTANTIATE_TEST_SUITE_P(Depths, MyBitmap256HostileTest, ::testing::Values(32, 8),
                         [](const auto& info) { return "Depth" + std::to_string(info.param); });

}  // namespace
