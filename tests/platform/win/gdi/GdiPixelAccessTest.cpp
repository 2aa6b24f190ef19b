// A bitmap's pixels read outside any device context are those of every call before, even when
// those calls are still held back: the read runs them first.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/platform/win/gdi/GdiTestSupport.h"

namespace {

constexpr int kW = 24, kH = 16;

class PixelAccessTest : public gdi_test::AtDepth {
protected:
    struct Bitmaps {
        HDC back = nullptr, work = nullptr, sheet = nullptr;
        HBITMAP backBitmap = nullptr, workBitmap = nullptr, mask = nullptr;
        HGDIOBJ oldBack = nullptr, oldWork = nullptr, oldSheet = nullptr;
    };

    // A varied background, a black work bitmap and a mask with holes.
    static Bitmaps Make() {
        Bitmaps b;
        b.back = ::CreateCompatibleDC(nullptr);
        b.work = ::CreateCompatibleDC(nullptr);
        b.sheet = ::CreateCompatibleDC(nullptr);
        b.backBitmap = ::CreateCompatibleBitmap(nullptr, kW, kH);
        b.workBitmap = ::CreateCompatibleBitmap(nullptr, kW, kH);
        const int rowBytes = (kW + 15) / 16 * 2;
        std::vector<std::uint8_t> bits(std::size_t(rowBytes) * kH, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if ((x + y) % 3 == 0) bits[std::size_t(y * rowBytes + x / 8)] |= 0x80 >> (x % 8);
        b.mask = ::CreateBitmap(kW, kH, 1, 1, bits.data());
        b.oldBack = ::SelectObject(b.back, b.backBitmap);
        b.oldWork = ::SelectObject(b.work, b.workBitmap);
        b.oldSheet = ::SelectObject(b.sheet, b.mask);
        std::mt19937 random(7);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ::SetPixel(b.back, x, y, RGB(random() % 256, random() % 256, random() % 256));
        return b;
    }

    static void Free(const Bitmaps& b) {
        ::SelectObject(b.back, b.oldBack);
        ::SelectObject(b.work, b.oldWork);
        ::SelectObject(b.sheet, b.oldSheet);
        for (HDC dc : {b.back, b.work, b.sheet}) ::DeleteDC(dc);
        for (HBITMAP bm : {b.backBitmap, b.workBitmap, b.mask}) ::DeleteObject(bm);
    }
};

TEST_P(PixelAccessTest, ABitmapReadOutsideAContextShowsTheBlitsStillHeldBack) {
    // The sprite engine's first two calls, which are held back until something needs the pixels.
    const struct Case {
        const char* name;
        bool maskErase;
    } cases[] = {{"a held copy", false}, {"a held copy under a held mask erase", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> result[2];
        for (const bool readAfterEach : {false, true}) {
            const Bitmaps b = Make();
            ::BitBlt(b.work, 2, 1, 18, 12, b.back, 3, 2, SRCCOPY);
            if (readAfterEach) ::GetPixel(b.work, 0, 0);
            if (c.maskErase) ::BitBlt(b.work, 4, 3, 16, 10, b.sheet, 1, 1, SRCERASE);
            if (readAfterEach) ::GetPixel(b.work, 0, 0);
            result[readAfterEach] = gdi_test::StoredValues(b.workBitmap);
            Free(b);
        }
        EXPECT_EQ(result[0], result[1]);
        EXPECT_NE(result[0], std::vector<std::uint32_t>(std::size_t(kW) * kH, 0u));
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, PixelAccessTest, ::testing::Values(32, 8), gdi_test::DepthName);

}  // namespace
