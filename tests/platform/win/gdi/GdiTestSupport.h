// Helpers for the tests of the GDI functions: a fixture per display depth, packed 8-bit DIBs,
// and the identity palette a 256-colour picture gets.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "gfx/Display.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/GdiPixelAccess.h"
#include "tests/gfx/RasterTestSupport.h"
#include "tests/support/TestSupport.h"

namespace gdi_test {

// Runs each test at the 32-bit and at the emulated 8-bit display, on a headless screen.
class AtDepth : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { gfx::Display::Reset(GetParam()); }
    void TearDown() override { gfx::Display::Reset(32); }
    bool paletted() const { return GetParam() == 8; }
    test_support::HeadlessScreen m_screen{320, 240};
};

inline std::string DepthName(const ::testing::TestParamInfo<int>& info) {
    return "Depth" + std::to_string(info.param);
}

// A packed DIB: header, 256 colours, pixel data.
struct Dib {
    std::vector<std::uint8_t> bytes;
    BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(bytes.data()); }
    RGBQUAD* colors() { return info()->bmiColors; }
    const std::uint8_t* bits() const { return bytes.data() + sizeof(BITMAPINFOHEADER) + 1024; }
    std::size_t bitsSize() const { return bytes.size() - sizeof(BITMAPINFOHEADER) - 1024; }
};

inline Dib MakeDib(const raster_test::IndexImage& img, const std::vector<RGBQUAD>& table,
                   bool rle) {
    const std::vector<std::uint8_t> bits =
        rle ? raster_test::EncodeRle8(img) : raster_test::EncodeRgb(img);
    Dib dib;
    dib.bytes.assign(sizeof(BITMAPINFOHEADER) + 1024 + bits.size(), 0);
    BITMAPINFOHEADER& h = dib.info()->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = img.width;
    h.biHeight = img.height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = rle ? BI_RLE8 : BI_RGB;
    h.biSizeImage = DWORD(bits.size());
    std::memcpy(dib.colors(), table.data(), 1024);
    std::memcpy(dib.bytes.data() + sizeof(BITMAPINFOHEADER) + 1024, bits.data(), bits.size());
    return dib;
}

inline std::vector<RGBQUAD> RandomTable(std::mt19937& rng) {
    std::vector<RGBQUAD> t(256);
    for (auto& q : t) q = RGBQUAD{std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), 0};
    t[255] = RGBQUAD{255, 255, 255, 0};  // the transparent colour is white
    t[0] = RGBQUAD{0, 0, 0, 0};
    return t;
}

// The palette of a 256-colour picture: on the 8-bit display the system's static colours at both
// ends and the picture's colours flagged PC_NOCOLLAPSE between; otherwise the picture's colours.
inline HPALETTE IdentityPalette(HDC hdc, const std::vector<RGBQUAD>& table) {
    std::vector<std::uint8_t> storage(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    PALETTEENTRY* e = lp->palPalEntry;
    const bool paletted = GetDeviceCaps(hdc, BITSPIXEL) == 8;
    if (paletted) {
        GetSystemPaletteEntries(hdc, 0, 10, e);
        GetSystemPaletteEntries(hdc, 246, 10, e + 246);
    }
    for (int i = 0; i < 256; ++i) {
        if (paletted && (i < 10 || i > 245)) continue;
        e[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue,
                            std::uint8_t(paletted ? PC_NOCOLLAPSE : 0)};
    }
    return CreatePalette(lp);
}

// The pixels of a bitmap as stored, for checks on raw values (what is held back is run first).
inline const gfx::Surface& PixelsOf(HBITMAP hbm) { return *win::gdi::PixelAccess::ReadBitmap(hbm); }

// The same, row by row, as one list of pixel values.
inline std::vector<std::uint32_t> StoredValues(HBITMAP hbm) {
    const gfx::Surface& p = PixelsOf(hbm);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) out.push_back(p.PixelAt(x, y));
    return out;
}

inline COLORREF ColorOf(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

}  // namespace gdi_test
