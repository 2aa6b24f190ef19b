// 8-bit DIB decoding: orientation, equality of plain and RLE8 data, and hostile RLE8 input that
// must neither write outside the picture nor read outside the buffer.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "gfx/DibDecoder.h"
#include "platform/win/WinTypes.h"
#include "tests/gfx/RasterTestSupport.h"

using gfx::PixelFormat;
using gfx::Surface;
using raster_test::IndexImage;

namespace {

// Pixel value = source byte + 1000, so that an untouched 0 is told apart from index 0.
struct Lut {
    std::uint32_t v[256];
    Lut() {
        for (int i = 0; i < 256; ++i) v[i] = 1000u + std::uint32_t(i);
    }
};
const Lut kLut;

// The compressions are named as the platform names them (BI_RGB, BI_RLE8, BI_RLE4).
gfx::DibHeader Header(int w, int h, DWORD compression) {
    gfx::DibHeader hdr;
    hdr.width = w;
    hdr.height = h;
    hdr.bitCount = 8;
    hdr.compression = compression;
    return hdr;
}

// Exactly `bytes.size()` bytes on the heap, so that AddressSanitizer sees any read past them.
std::unique_ptr<std::uint8_t[]> Exact(const std::vector<std::uint8_t>& bytes) {
    auto p = std::make_unique<std::uint8_t[]>(bytes.size() + (bytes.empty() ? 1 : 0));
    std::copy(bytes.begin(), bytes.end(), p.get());
    return p;
}

int DecodeInto(Surface& dst, const std::vector<std::uint8_t>& data, int w, int h, DWORD compression,
               unsigned start = 0, unsigned lines = 0xFFFFu) {
    auto buffer = Exact(data);
    const gfx::DibHeader hdr = Header(w, h, compression);
    return gfx::DecodeDib(dst, hdr, start, lines, buffer.get(), data.size(), kLut.v);
}

}  // namespace

TEST(DibDecoder, BottomUpRowsLandTopDownAndTranslateThroughTheTable) {
    // Two rows of three: the first stored row is the bottom one.
    const std::vector<std::uint8_t> data = {1, 2, 3, 0, 4, 5, 6, 0};
    Surface s(3, 2, PixelFormat::Rgb32);
    EXPECT_EQ(DecodeInto(s, data, 3, 2, BI_RGB), 2);
    EXPECT_EQ(s.PixelAt(0, 0), 1004u);
    EXPECT_EQ(s.PixelAt(2, 0), 1006u);
    EXPECT_EQ(s.PixelAt(0, 1), 1001u);
    EXPECT_EQ(s.PixelAt(2, 1), 1003u);
}

TEST(DibDecoder, PlainAndRle8GiveTheSamePicture) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 40; ++trial) {
        const int w = 1 + int(rng() % 300), h = 1 + int(rng() % 40);
        const IndexImage img = raster_test::RandomRunImage(rng, w, h);
        Surface plain(w, h, PixelFormat::Rgb32), rle(w, h, PixelFormat::Rgb32);
        EXPECT_EQ(DecodeInto(plain, raster_test::EncodeRgb(img), w, h, BI_RGB), h);
        EXPECT_EQ(DecodeInto(rle, raster_test::EncodeRle8(img), w, h, BI_RLE8), h);
        ASSERT_EQ(raster_test::Difference(plain, rle), "") << w << "x" << h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(plain.PixelAt(x, y), 1000u + img.at(x, y));
    }
}

TEST(DibDecoder, ScanLineRangeSetsOnlyThoseRows) {
    std::mt19937 rng(5);
    const IndexImage img = raster_test::RandomRunImage(rng, 9, 6);
    for (DWORD compression : {BI_RGB, BI_RLE8}) {
        Surface s(9, 6, PixelFormat::Indexed8);
        s.Clear(77);
        std::vector<std::uint8_t> data =
            compression == BI_RGB ? raster_test::EncodeRgb(img) : raster_test::EncodeRle8(img);
        // Plain data for scans 2..3 starts at the third stored row.
        if (compression == BI_RGB) data.erase(data.begin(), data.begin() + 2 * 12);
        EXPECT_EQ(DecodeInto(s, data, 9, 6, compression, 2, 2), 2);
        for (int y = 0; y < 6; ++y) {
            const bool set = y == 2 || y == 3;  // scans 3 and 2 of a 6-row picture
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(s.PixelAt(x, y), set ? std::uint8_t(1000u + img.at(x, y)) : 77u)
                    << "compression " << compression << " at " << x << "," << y;
        }
    }
}

TEST(DibDecoder, RefusesWhatItCannotDecode) {
    Surface s(4, 4, PixelFormat::Rgb32);
    const std::vector<std::uint8_t> data(64, 1);
    gfx::DibHeader hdr = Header(4, 4, BI_RGB);
    struct Case {
        const char* what;
        void (*change)(gfx::DibHeader&);
    } cases[] = {
        {"24 bits", [](gfx::DibHeader& h) { h.bitCount = 24; }},
        {"top-down", [](gfx::DibHeader& h) { h.height = -4; }},
        {"zero width", [](gfx::DibHeader& h) { h.width = 0; }},
        {"RLE4", [](gfx::DibHeader& h) { h.compression = BI_RLE4; }},
    };
    for (const auto& c : cases) {
        gfx::DibHeader changed = hdr;
        c.change(changed);
        EXPECT_EQ(gfx::DecodeDib(s, changed, 0, 4, data.data(), data.size(), kLut.v), 0) << c.what;
    }
    EXPECT_EQ(s.PixelAt(0, 0), 0u);
}

TEST(DibDecoder, ShortPlainDataSetsOnlyTheCompleteRows) {
    // Rows of 5 pixels take 8 bytes; 8 + 5 bytes hold the bottom row and the pixels of the next.
    std::vector<std::uint8_t> data(13, 9);
    Surface s(5, 3, PixelFormat::Rgb32);
    EXPECT_EQ(DecodeInto(s, data, 5, 3, BI_RGB), 2);
    EXPECT_EQ(s.PixelAt(0, 2), 1009u);
    EXPECT_EQ(s.PixelAt(4, 1), 1009u);
    EXPECT_EQ(s.PixelAt(0, 0), 0u);
}

// Hostile RLE8 streams for a 4x3 picture decoded into the middle of a larger surface whose
// border must stay untouched. Each case gives the expected picture, top row first, with '.' for
// pixels left 0 and hex digits for decoded values.
TEST(DibDecoder, HostileRle8StaysInsideThePictureAndTheBuffer) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
        const char* picture;  // 3 rows of 4
        int lines;
    } cases[] = {
        {"run past the row end is clipped", {9, 5, 0, 0, 2, 6, 0, 1}, "....66..5555", 3},
        {"absolute run past the row end is clipped",
         {0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 0, 1},
         "........1234",
         3},
        {"delta past the right edge", {0, 2, 200, 0, 3, 7, 0, 0, 1, 8, 0, 1}, "....8.......", 3},
        {"delta past the top", {2, 1, 0, 2, 1, 200, 4, 9, 0, 1}, "........11..", 3},
        {"chain of end-of-lines past the top",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 0, 1},
         "............",
         3},
        {"more rows than the height",
         {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 4, 0, 0, 4, 5},
         "333322221111",
         3},
        {"truncated in an encoded run", {4, 1, 0, 0, 3}, "........1111", 1},
        {"truncated in an absolute run", {0, 5, 1, 2}, "........12..", 0},
        {"truncated in a delta", {2, 3, 0, 2, 1}, "........33..", 0},
        {"empty", {}, "............", 0},
        {"odd absolute run without its padding at the end", {0, 3, 1, 2, 3}, "........123.", 0},
    };
    for (const auto& c : cases) {
        Surface s(8, 7, PixelFormat::Rgb32);
        s.Clear(0xAAAAAA);
        // The picture covers rows 0..2 of the surface; put it there by decoding into a view.
        Surface view = Surface::Wrap(s.Row32(2) + 2, 4, 3, s.strideBytes());
        const int set = DecodeInto(view, c.data, 4, 3, BI_RLE8);
        EXPECT_EQ(set, c.lines) << c.what;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 2 && x < 6 && y >= 2 && y < 5;
                std::uint32_t want = 0xAAAAAA;
                if (inside) {
                    const char ch = c.picture[(y - 2) * 4 + (x - 2)];
                    want = ch == '.' ? 0u
                                     : 1000u + std::uint32_t(ch >= 'a' ? ch - 'a' + 10 : ch - '0');
                }
                ASSERT_EQ(s.PixelAt(x, y), want) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(DibDecoder, EveryTruncationOfAValidStreamStopsCleanly) {
    std::mt19937 rng(3);
    const IndexImage img = raster_test::RandomRunImage(rng, 37, 9);
    const std::vector<std::uint8_t> full = raster_test::EncodeRle8(img);
    for (std::size_t n = 0; n < full.size(); ++n) {
        const std::vector<std::uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(n));
        Surface s(37, 9, PixelFormat::Indexed8);
        const int lines = DecodeInto(s, cut, 37, 9, BI_RLE8);
        ASSERT_LE(lines, 9);
        // The lines reported as set are exactly the picture's.
        for (int scan = 0; scan < lines; ++scan)
            for (int x = 0; x < 37; ++x)
                ASSERT_EQ(s.PixelAt(x, 8 - scan), std::uint8_t(1000u + img.at(x, 8 - scan))) << n;
    }
}

TEST(DibDecoder, RandomRle8BytesNeverWriteOutsideThePicture) {
    std::mt19937 rng(99);
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<std::uint8_t> data(rng() % 64);
        for (auto& b : data) b = std::uint8_t(rng() % 4 == 0 ? rng() % 3 : rng());
        Surface s(12, 10, PixelFormat::Indexed8);
        s.Clear(0xEE);
        Surface view =
            Surface::WrapBytes(s.Row8(3) + 3, 6, 4, s.strideBytes(), PixelFormat::Indexed8);
        const int lines = DecodeInto(view, data, 6, 4, BI_RLE8);
        ASSERT_GE(lines, 0);
        ASSERT_LE(lines, 4);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                if (!(x >= 3 && x < 9 && y >= 3 && y < 7)) {
                    ASSERT_EQ(s.PixelAt(x, y), 0xEEu) << trial;
                }
            }
    }
}
