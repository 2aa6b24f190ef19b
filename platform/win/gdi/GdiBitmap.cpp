// Bitmaps: display-format and monochrome bitmaps, and setting their pixels from 8-bit DIB data
// with each colour matched through the device context's palette.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "gfx/DibDecoder.h"
#include "gfx/Display.h"
#include "gfx/PixelTranslation.h"
#include "platform/win/WinGdi.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/GdiPixelAccess.h"

namespace {

using namespace win::gdi;

// Bitmaps are limited to 16-bit dimensions and a gigabyte of pixels, so that no request can
// exhaust memory.
constexpr int kMaxDimension = 65535;
constexpr std::uint64_t kMaxBytes = std::uint64_t(1) << 30;

// Bitmaps of this size or more are large: a scene's backdrop and work bitmaps, not its artwork.
constexpr std::uint64_t kLargeBitmapBytes = std::uint64_t(1) << 20;

// The large bitmaps made so far; handles of deleted ones are dropped as they are met.
std::vector<HBITMAP>& LargeBitmaps() {
    static std::vector<HBITMAP> bitmaps;
    return bitmaps;
}

void ForgetDeletedLargeBitmaps() {
    std::erase_if(LargeBitmaps(),
                  [](HBITMAP hbm) { return FindObject(hbm, ObjectKind::Bitmap) == nullptr; });
}

// A new bitmap's pixels, black; false when the size is refused.
bool NewPixels(int width, int height, gfx::PixelFormat format, gfx::Surface* out) {
    if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension) return false;
    // A bitmap without pixels is made 1x1 monochrome, as the platform does.
    if (width == 0 || height == 0) {
        width = height = 1;
        format = gfx::PixelFormat::Mono1;
    }
    if (std::uint64_t(width) * std::uint64_t(height) *
            std::uint64_t(gfx::Surface::BytesPerPixel(format)) >
        kMaxBytes)
        return false;
    try {
        *out = gfx::Surface(width, height, format);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// A bitmap with `pixels`, which nothing else holds yet.
HBITMAP AddBitmap(gfx::Surface pixels) {
    const std::uint64_t bytes =
        std::uint64_t(pixels.strideBytes()) * std::uint64_t(pixels.height());
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Bitmap;
    o->bitmap = BitmapPixels(std::move(pixels));
    HBITMAP hbm = static_cast<HBITMAP>(AddObject(std::move(o)));
    if (hbm && bytes >= kLargeBitmapBytes) {
        ForgetDeletedLargeBitmaps();
        LargeBitmaps().push_back(hbm);
    }
    return hbm;
}

HBITMAP NewBitmap(int width, int height, gfx::PixelFormat format) {
    gfx::Surface pixels;
    return NewPixels(width, height, format, &pixels) ? AddBitmap(std::move(pixels)) : nullptr;
}

// Where the colour table starts: biSize bytes after the header's start. Headers longer than the
// largest the format defines are refused.
constexpr DWORD kMaxHeaderSize = 124;

int SetBitsFrom(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* bits,
                std::size_t available, const BITMAPINFO* info, UINT usage) {
    if (!FindObject(hbm, ObjectKind::Bitmap) || !bits || !info || usage != DIB_RGB_COLORS) return 0;
    gfx::Surface& pixels = *PixelAccess::ChangeBitmap(hbm);
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > kMaxHeaderSize ||
        header.biBitCount != 8)
        return 0;
    const DeviceContext* dc = hdc ? FindDC(hdc) : nullptr;
    if (hdc && !dc) return 0;

    const int count = header.biClrUsed == 0 || header.biClrUsed > 256 ? 256 : int(header.biClrUsed);
    const auto* table = reinterpret_cast<const RGBQUAD*>(
        reinterpret_cast<const std::uint8_t*>(info) + header.biSize);
    gfx::PaletteColor colors[256];
    for (int i = 0; i < count; ++i)
        colors[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};

    const GdiObject* pal = dc ? FindHeldObject(dc->palette) : nullptr;
    std::uint32_t lut[256];
    gfx::BuildDibTranslation(colors, count, pixels.format(), pal ? pal->palette.get() : nullptr,
                             lut);
    const gfx::DibHeader dib{header.biWidth, header.biHeight, header.biBitCount,
                             header.biCompression};
    return gfx::DecodeDib(pixels, dib, start, lines, bits, available, lut);
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    const DeviceContext* dc = hdc ? FindDC(hdc) : nullptr;
    if (hdc && !dc) return nullptr;
    return NewBitmap(width, height, dc ? FormatOf(*dc) : gfx::Display::Format());
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || bitsPerPixel != 1) return nullptr;
    gfx::Surface pixels;
    if (!NewPixels(width, height, gfx::PixelFormat::Mono1, &pixels)) return nullptr;
    if (bits && width != 0 && height != 0) {
        // Rows of bits, most significant first, each padded to a 16-bit word.
        const auto* in = static_cast<const std::uint8_t*>(bits);
        const std::size_t rowBytes = std::size_t((width + 15) / 16) * 2;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = in + std::size_t(y) * rowBytes;
            std::uint8_t* out = pixels.Row8(y);
            for (int x = 0; x < width; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1u;
        }
    }
    return AddBitmap(std::move(pixels));
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
    if (!info) return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    std::size_t available = 0;
    if (header.biCompression == BI_RLE8) {
        // RLE8 data has no length of its own: without biSizeImage there is no safe bound.
        if (header.biSizeImage == 0) return 0;
        available = header.biSizeImage;
    } else {
        const std::int64_t height = header.biHeight;
        const std::int64_t rows =
            std::max<std::int64_t>(0, std::min<std::int64_t>(lines, height - std::int64_t(start)));
        const std::uint64_t bytes = gfx::DibRowBytes(header.biWidth) * std::uint64_t(rows);
        available = bytes > std::numeric_limits<std::size_t>::max()
                        ? std::numeric_limits<std::size_t>::max()
                        : std::size_t(bytes);
    }
    return SetBitsFrom(hdc, hbm, start, lines, bits, available, info, usage);
}

namespace win::gdi {

std::size_t ReleaseZeroPagesOfBitmaps() {
    ForgetDeletedLargeBitmaps();
    std::size_t released = 0;
    for (HBITMAP hbm : LargeBitmaps()) released += PixelAccess::ReleaseZeroPages(hbm);
    return released;
}

}  // namespace win::gdi

namespace win {

int SetDIBitsBounded(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* bits,
                     std::size_t available, const BITMAPINFO* info, UINT usage) {
    if (!info) return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biCompression == BI_RLE8 && header.biSizeImage != 0 &&
        header.biSizeImage < available)
        available = header.biSizeImage;
    return SetBitsFrom(hdc, hbm, start, lines, bits, available, info, usage);
}

}  // namespace win
