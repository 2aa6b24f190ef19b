// GDI over memory device contexts at both display depths: formats, DIB conversion through the
// realised palette, the blits of the transparent draw, clipping, pens and object lifetimes.
#include "tests/platform/win/gdi/GdiTestSupport.h"

using gdi_test::AtDepth;
using gdi_test::ColorOf;
using gdi_test::PixelsOf;

namespace {

// A memory context holding a new display-format bitmap.
struct MemorySurface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    MemorySurface(int w, int h) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(dc, bitmap);
    }
    ~MemorySurface() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Loads a picture the way the 256-colour bitmap class does: palette realised in a memory
// context, a display bitmap set from the DIB, and a mask set from the same pixels with every
// colour but entry 255 made black.
struct Picture {
    HPALETTE palette = nullptr;
    HBITMAP image = nullptr;
    HBITMAP mask = nullptr;
    UINT realised = 0;
    Picture(gdi_test::Dib dib) {
        const int w = dib.info()->bmiHeader.biWidth, h = dib.info()->bmiHeader.biHeight;
        HDC mem = CreateCompatibleDC(nullptr);
        std::vector<RGBQUAD> table(dib.colors(), dib.colors() + 256);
        palette = gdi_test::IdentityPalette(mem, table);
        HPALETTE old = SelectPalette(mem, palette, FALSE);
        realised = RealizePalette(mem);
        HDC screen = GetDC(GetDesktopWindow());
        image = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(GetDesktopWindow(), screen);
        EXPECT_EQ(SetDIBits(mem, image, 0, UINT(h), dib.bits(), dib.info(), DIB_RGB_COLORS), h);
        mask = CreateBitmap(w, h, 1, 1, nullptr);
        for (int i = 0; i < 255; ++i) dib.colors()[i] = RGBQUAD{0, 0, 0, 0};
        EXPECT_EQ(SetDIBits(mem, mask, 0, UINT(h), dib.bits(), dib.info(), DIB_RGB_COLORS), h);
        SelectPalette(mem, old, FALSE);
        DeleteDC(mem);
    }
    ~Picture() {
        DeleteObject(mask);
        DeleteObject(image);
        DeleteObject(palette);
    }
};

// BitBlt from a bitmap through a temporary memory context.
void BltFrom(HDC dst, int x, int y, int w, int h, HBITMAP source, int sx, int sy, DWORD rop) {
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, source);
    EXPECT_TRUE(BitBlt(dst, x, y, w, h, mem, sx, sy, rop));
    SelectObject(mem, old);
    DeleteDC(mem);
}

}  // namespace

TEST_P(AtDepth, MemoryContextsAndBitmapsHaveTheDisplaysFormat) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), GetParam());
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), paletted() ? 256 : 0);
    EXPECT_EQ((GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0, paletted());
    HDC mem = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(mem, BITSPIXEL), GetParam());
    // A new memory context holds a 1x1 monochrome bitmap, so bitmaps made from it are monochrome.
    RECT box;
    EXPECT_EQ(GetClipBox(mem, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 1);
    EXPECT_EQ(box.bottom, 1);
    HBITMAP fromMemory = CreateCompatibleBitmap(mem, 4, 4);
    HBITMAP fromScreen = CreateCompatibleBitmap(screen, 4, 4);
    EXPECT_EQ(PixelsOf(fromMemory).format(), gfx::PixelFormat::Mono1);
    EXPECT_EQ(PixelsOf(fromScreen).format(),
              paletted() ? gfx::PixelFormat::Indexed8 : gfx::PixelFormat::Rgb32);
    EXPECT_EQ(PixelsOf(CreateBitmap(3, 2, 1, 1, nullptr)).format(), gfx::PixelFormat::Mono1);
    EXPECT_EQ(CreateBitmap(3, 2, 1, 8, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 4), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 70000, 4), nullptr);
    DeleteObject(fromMemory);
    DeleteObject(fromScreen);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST_P(AtDepth, PictureRealisesOneToOneAndConvertsToItsOwnColours) {
    std::mt19937 rng(GetParam());
    // As in every picture the system ships, the colours at 0-9 and 246-255 are the static ones.
    auto table = gdi_test::RandomTable(rng);
    for (int i = 0; i < 256; ++i) {
        if (i < 10 || i > 245) {
            const gfx::PaletteColor c = gfx::SystemPalette::StaticColor(i);
            table[i] = RGBQUAD{c.b, c.g, c.r, 0};
        }
    }
    const auto img = raster_test::RandomRunImage(rng, 61, 17);
    Picture plain(gdi_test::MakeDib(img, table, false));
    Picture rle(gdi_test::MakeDib(img, table, true));
    EXPECT_EQ(plain.realised, paletted() ? 256u : 0u);
    EXPECT_EQ(raster_test::Difference(PixelsOf(plain.image), PixelsOf(rle.image)), "");
    EXPECT_EQ(raster_test::Difference(PixelsOf(plain.mask), PixelsOf(rle.mask)), "");
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, plain.image);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(plain.palette, 0, 256, entries), 256u);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int index = img.at(x, y);
            const std::uint32_t raw = PixelsOf(plain.image).PixelAt(x, y);
            if (paletted()) {
                // Pixel value = index. Until the palette is realised on screen only the static
                // colours at 0-9 and 246-255 show as themselves.
                ASSERT_EQ(raw, std::uint32_t(index)) << x << "," << y;
                if (index < 10 || index > 245) {
                    ASSERT_EQ(GetPixel(mem, x, y), RGB(entries[index].peRed, entries[index].peGreen,
                                                       entries[index].peBlue));
                }
            } else {
                ASSERT_EQ(GetPixel(mem, x, y), ColorOf(table[index])) << x << "," << y;
            }
        }
    // Black is all zeros and white all ones.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint32_t raw = PixelsOf(plain.image).PixelAt(x, y);
            if (img.at(x, y) == 255) {
                ASSERT_EQ(raw, paletted() ? 255u : 0xFFFFFFu);
            }
            if (img.at(x, y) == 0) {
                ASSERT_EQ(raw, 0u);
            }
        }
    SelectObject(mem, plain.mask);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            ASSERT_EQ(GetPixel(mem, x, y), img.at(x, y) == 255 ? 0xFFFFFFu : 0u) << x << "," << y;
    SelectObject(mem, old);
    DeleteDC(mem);
}

TEST_P(AtDepth, PictureColoursAtStaticIndicesThatDifferTakeTheNearestPaletteColour) {
    // Index 250 asks for (250, 10, 10); on the 8-bit display entry 250 is static green, and the
    // nearest colour of the palette is the picture's own entry 20.
    raster_test::IndexImage img{2, 1, {250, 20}};
    std::vector<RGBQUAD> table(256, RGBQUAD{0, 0, 0, 0});
    table[250] = {10, 10, 250, 0};
    table[20] = {12, 12, 251, 0};
    Picture pic(gdi_test::MakeDib(img, table, false));
    const gfx::Surface& px = PixelsOf(pic.image);
    EXPECT_EQ(px.PixelAt(0, 0), paletted() ? 20u : 0x00FA0A0Au);
    EXPECT_EQ(px.PixelAt(1, 0), paletted() ? 20u : 0x00FB0C0Cu);
}

TEST_P(AtDepth, DibIntoMonochromeTakesTheNearerOfBlackAndWhite) {
    raster_test::IndexImage img{4, 1, {0, 1, 2, 3}};
    std::vector<RGBQUAD> table(256, RGBQUAD{0, 0, 0, 0});
    table[0] = {255, 255, 255, 0};
    table[1] = {0, 0, 0, 0};
    table[2] = {130, 130, 130, 0};  // blue, green, red
    table[3] = {10, 60, 120, 0};
    gdi_test::Dib dib = gdi_test::MakeDib(img, table, false);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HDC mem = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetDIBits(mem, mono, 0, 1, dib.bits(), dib.info(), DIB_RGB_COLORS), 1);
    const gfx::Surface& px = PixelsOf(mono);
    EXPECT_EQ(px.PixelAt(0, 0), 1u);
    EXPECT_EQ(px.PixelAt(1, 0), 0u);
    EXPECT_EQ(px.PixelAt(2, 0), 1u);
    EXPECT_EQ(px.PixelAt(3, 0), 0u);
    DeleteDC(mem);
    DeleteObject(mono);
}

// The transparent draw of a picture: mask with SRCERASE, then image with SRCERASE.
TEST_P(AtDepth, TransparentDrawShowsTheDestinationWhereThePictureHasIndex255) {
    std::mt19937 rng(100 + GetParam());
    const auto table = gdi_test::RandomTable(rng);
    auto img = raster_test::RandomRunImage(rng, 40, 12);
    for (int i = 0; i < 100; ++i) img.pixels[rng() % img.pixels.size()] = 255;
    Picture pic(gdi_test::MakeDib(img, table, true));
    MemorySurface work(60, 30);
    // A background with every kind of pixel value.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) SetPixel(work.dc, x, y, RGB(rng(), rng(), rng()));
    const gfx::Surface before = PixelsOf(work.bitmap);
    // Select the picture's palette into the destination, as the bitmap class does.
    HPALETTE old = SelectPalette(work.dc, pic.palette, FALSE);
    RealizePalette(work.dc);
    BltFrom(work.dc, 5, 7, 40, 12, pic.mask, 0, 0, SRCERASE);
    BltFrom(work.dc, 5, 7, 40, 12, pic.image, 0, 0, SRCERASE);
    SelectPalette(work.dc, old, FALSE);
    const gfx::Surface& after = PixelsOf(work.bitmap);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool inside = x >= 5 && x < 45 && y >= 7 && y < 19;
            const bool opaque = inside && img.at(x - 5, y - 7) != 255;
            const std::uint32_t want =
                opaque ? PixelsOf(pic.image).PixelAt(x - 5, y - 7) : before.PixelAt(x, y);
            ASSERT_EQ(after.PixelAt(x, y), want) << x << "," << y;
        }
}

TEST_P(AtDepth, MonochromeSourceAndSrcAndMakeASilhouette) {
    MemorySurface work(8, 2);
    PatBlt(work.dc, 0, 0, 8, 2, WHITENESS);
    static const std::uint8_t bits[] = {0xF0, 0, 0x0F, 0};  // two rows of 8 pixels, word aligned
    HBITMAP mask = CreateBitmap(8, 2, 1, 1, bits);
    BltFrom(work.dc, 0, 0, 8, 2, mask, 0, 0, SRCAND);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(GetPixel(work.dc, x, 0), x < 4 ? 0xFFFFFFu : 0u) << x;
        EXPECT_EQ(GetPixel(work.dc, x, 1), x < 4 ? 0u : 0xFFFFFFu) << x;
    }
    // SRCCOPY of the mask itself: 1 becomes all ones in the display's format.
    BltFrom(work.dc, 0, 0, 8, 2, mask, 0, 0, SRCCOPY);
    EXPECT_EQ(PixelsOf(work.bitmap).PixelAt(0, 0), paletted() ? 255u : 0xFFFFFFu);
    EXPECT_EQ(PixelsOf(work.bitmap).PixelAt(7, 0), 0u);
    DeleteObject(mask);
}

TEST_P(AtDepth, ClipRegionsLimitDrawingAndShapeTheClipBox) {
    MemorySurface work(20, 10);
    PatBlt(work.dc, 0, 0, 20, 10, WHITENESS);
    RECT box;
    EXPECT_EQ(GetClipBox(work.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 10);
    HRGN rgn = CreateRectRgn(15, 2, 30, 6);
    EXPECT_EQ(SelectClipRgn(work.dc, rgn), SIMPLEREGION);
    DeleteObject(rgn);  // the context keeps its own copy
    EXPECT_EQ(GetClipBox(work.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 15);
    EXPECT_EQ(box.top, 2);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 6);
    PatBlt(work.dc, 0, 0, 20, 10, BLACKNESS);
    EXPECT_EQ(GetPixel(work.dc, 0, 0), CLR_INVALID);  // reads are clipped too
    EXPECT_EQ(GetPixel(work.dc, 15, 2), 0u);
    SelectClipRgn(work.dc, nullptr);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(GetPixel(work.dc, x, y), (x >= 15 && y >= 2 && y < 6) ? 0u : 0xFFFFFFu)
                << x << "," << y;
    // Selecting a region as an object clips as well; an empty region stops all drawing.
    HRGN none = CreateRectRgn(3, 3, 3, 3);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(SelectObject(work.dc, none)),
              std::uintptr_t(NULLREGION));
    EXPECT_EQ(GetClipBox(work.dc, &box), NULLREGION);
    PatBlt(work.dc, 0, 0, 20, 10, BLACKNESS);
    SelectClipRgn(work.dc, nullptr);
    EXPECT_EQ(GetPixel(work.dc, 0, 0), 0xFFFFFFu);
    DeleteObject(none);
}

// The sprite border: three inside-frame pens of 5, 3 and 1 pixels, one pixel further in each.
TEST_P(AtDepth, InsideFramePensKeepTheirWidthInsideTheRectangle) {
    MemorySurface work(40, 30);
    PatBlt(work.dc, 0, 0, 40, 30, BLACKNESS);
    HPEN outer = CreatePen(PS_INSIDEFRAME, 5, RGB(255, 0, 0));
    HPEN middle = CreatePen(PS_INSIDEFRAME, 3, RGB(0, 255, 0));
    HPEN inner = CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(work.dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(work.dc, outer);
    RoundRect(work.dc, 2, 2, 38, 28, 12, 12);
    SelectObject(work.dc, middle);
    RoundRect(work.dc, 3, 3, 37, 27, 10, 10);
    SelectObject(work.dc, inner);
    RoundRect(work.dc, 4, 4, 36, 26, 8, 8);
    SelectObject(work.dc, oldBrush);
    SelectObject(work.dc, oldPen);
    EXPECT_TRUE(DeleteObject(outer) && DeleteObject(middle) && DeleteObject(inner));
    const COLORREF R = RGB(255, 0, 0), G = RGB(0, 255, 0), B = RGB(0, 0, 255), K = 0;
    const COLORREF across[] = {K, R, G, B, G, R, K, K};  // x = 1..8 on row 15
    for (int i = 0; i < 8; ++i) EXPECT_EQ(GetPixel(work.dc, 1 + i, 15), across[i]) << "x " << 1 + i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GetPixel(work.dc, 38 - i, 15), across[i]) << "x " << 38 - i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(GetPixel(work.dc, 20, 1 + i), across[i]) << "y " << 1 + i;
    EXPECT_EQ(GetPixel(work.dc, 20, 15), K);  // the null brush leaves the inside alone
    EXPECT_EQ(GetPixel(work.dc, 2, 2), K);    // the corner is rounded off
}

TEST_P(AtDepth, PaletteRelativeColoursTakeTheNearestPaletteEntry) {
    MemorySurface work(4, 1);
    std::vector<std::uint8_t> storage(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    lp->palPalEntry[0] = {0, 0, 0, 0};
    (&lp->palPalEntry[0])[1] = {200, 190, 180, PC_NOCOLLAPSE};
    (&lp->palPalEntry[0])[2] = {250, 10, 10, PC_NOCOLLAPSE};
    HPALETTE pal = CreatePalette(lp);
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(255, 251, 247)), 1u);
    HPALETTE old = SelectPalette(work.dc, pal, FALSE);
    RealizePalette(work.dc);
    SetPixel(work.dc, 0, 0, PALETTERGB(255, 251, 247));
    SetPixel(work.dc, 1, 0, PALETTERGB(240, 0, 0));
    SetPixel(work.dc, 2, 0, PALETTEINDEX(1));
    const gfx::Surface& px = PixelsOf(work.bitmap);
    if (paletted()) {
        // The pixels are the system entries the realisation gave entries 1 and 2.
        const gfx::Palette& mapped =
            *win::gdi::FindObject(pal, win::gdi::ObjectKind::Palette)->palette;
        EXPECT_EQ(px.PixelAt(0, 0), mapped.systemIndex(1));
        EXPECT_EQ(px.PixelAt(1, 0), mapped.systemIndex(2));
        EXPECT_EQ(px.PixelAt(2, 0), mapped.systemIndex(1));
        EXPECT_NE(mapped.systemIndex(1), mapped.systemIndex(2));
    } else {
        EXPECT_EQ(GetPixel(work.dc, 0, 0), RGB(200, 190, 180));
        EXPECT_EQ(GetPixel(work.dc, 1, 0), RGB(250, 10, 10));
        EXPECT_EQ(GetPixel(work.dc, 2, 0), RGB(200, 190, 180));
    }
    // A plain colour is itself at 32 bits and the nearest system colour at 8.
    SetPixel(work.dc, 3, 0, RGB(250, 10, 10));
    EXPECT_EQ(GetPixel(work.dc, 3, 0), paletted() ? RGB(255, 0, 0) : RGB(250, 10, 10));
    SelectPalette(work.dc, old, FALSE);
    DeleteObject(pal);
}

TEST_P(AtDepth, RealisingInAMemoryContextMapsOnceAndLeavesTheSystemPalette) {
    std::mt19937 rng(1);
    HDC mem = CreateCompatibleDC(nullptr);
    HPALETTE pal = gdi_test::IdentityPalette(mem, gdi_test::RandomTable(rng));
    PALETTEENTRY before[256], after[256];
    EXPECT_EQ(GetSystemPaletteEntries(mem, 0, 256, before), 256u);
    HPALETTE old = SelectPalette(mem, pal, FALSE);
    EXPECT_EQ(RealizePalette(mem), paletted() ? 256u : 0u);
    EXPECT_EQ(RealizePalette(mem), 0u);
    GetSystemPaletteEntries(mem, 0, 256, after);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    // Static colours at both ends, black between (at 32 bits this is all there is).
    EXPECT_EQ(after[0].peRed + after[0].peGreen + after[0].peBlue, 0);
    EXPECT_EQ(after[9].peRed, 166);
    EXPECT_EQ(after[246].peBlue, 240);
    EXPECT_EQ(after[255].peGreen, 255);
    EXPECT_EQ(after[128].peRed + after[128].peGreen + after[128].peBlue, 0);
    SelectPalette(mem, old, FALSE);
    DeleteObject(pal);
    DeleteDC(mem);
}

TEST_P(AtDepth, ObjectsDeletedWhileSelectedLiveUntilSelectedOut) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(4, 4, 1, 1, nullptr);
    HGDIOBJ oldA = SelectObject(a, bm);
    ASSERT_NE(oldA, nullptr);
    EXPECT_EQ(SelectObject(b, bm), nullptr);  // one context at a time
    EXPECT_TRUE(DeleteObject(bm));
    // The handle is dead for callers, yet the context still draws into the bitmap.
    EXPECT_EQ(SelectObject(b, bm), nullptr);
    EXPECT_TRUE(PatBlt(a, 0, 0, 4, 4, WHITENESS));
    EXPECT_EQ(GetPixel(a, 3, 3), 0xFFFFFFu);
    SelectObject(a, oldA);  // frees it
    EXPECT_EQ(win::gdi::FindHeldObject(bm), nullptr);
    // A fresh object never answers to an old handle.
    HBITMAP next = CreateBitmap(2, 2, 1, 1, nullptr);
    EXPECT_NE(next, bm);
    EXPECT_FALSE(DeleteObject(bm));
    EXPECT_TRUE(DeleteObject(next));
    // Deleting the context releases what it holds.
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    SelectObject(b, pen);
    DeleteObject(pen);
    DeleteDC(b);
    EXPECT_EQ(win::gdi::FindHeldObject(pen), nullptr);
    EXPECT_TRUE(DeleteObject(GetStockObject(NULL_BRUSH)));
    EXPECT_NE(win::gdi::FindObject(GetStockObject(NULL_BRUSH)), nullptr);
    EXPECT_TRUE(DeleteDC(a));
}

TEST_P(AtDepth, FillsAndRectanglesUseTheBrushAndPen) {
    MemorySurface work(10, 6);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    RECT r{1, 1, 4, 3};
    EXPECT_TRUE(FillRect(work.dc, &r, brush));
    EXPECT_EQ(GetPixel(work.dc, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(work.dc, 4, 3), 0u);
    HGDIOBJ oldBrush = SelectObject(work.dc, brush);
    HGDIOBJ oldPen = SelectObject(work.dc, GetStockObject(WHITE_PEN));
    Rectangle(work.dc, 5, 0, 10, 6);
    EXPECT_EQ(GetPixel(work.dc, 5, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(work.dc, 7, 3), RGB(0, 0, 255));
    SelectObject(work.dc, GetStockObject(NULL_PEN));
    PatBlt(work.dc, 0, 0, 10, 6, PATCOPY);
    EXPECT_EQ(GetPixel(work.dc, 9, 5), RGB(0, 0, 255));
    PatBlt(work.dc, 0, 0, 10, 6, DSTINVERT);
    EXPECT_EQ(GetPixel(work.dc, 9, 5), paletted() ? RGB(128, 128, 0) : RGB(255, 255, 0));
    SelectObject(work.dc, oldBrush);
    SelectObject(work.dc, oldPen);
    DeleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(BothDepths, AtDepth, ::testing::Values(32, 8), gdi_test::DepthName);
