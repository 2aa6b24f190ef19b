// WinGdi: device contexts, bitmaps, palettes, pens, brushes, regions and the raster operations,
// over the pixel services of gfx/. Handles are keys in the platform's own tables.
#pragma once

#include <cstddef>

#include "platform/win/WinTypes.h"

// ---- Constants that only the drawing functions use ----
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// PALETTEINDEX: the colour of entry i of the selected palette.
constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | COLORREF(i); }

// ---- Device contexts ----
// A memory device context in the display's format holding a 1x1 monochrome bitmap. The argument
// may be NULL or any device context; all of them share the display's format.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);

// The device context of a window's client area. NULL or the desktop window gives the desktop's
// context, which reads what the screen shows and ignores drawing; so does a window of another
// program. A window of this program draws into its pixels.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// Selects a bitmap, pen, brush, font or region (the last as SelectClipRgn) and returns the object
// it replaces; for a region the result is the region type cast to a handle. NULL on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// An object still selected into a device context is released when it is selected out or the
// context is deleted; its handle is invalid at once.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);

int GetDeviceCaps(HDC hdc, int index);

// ---- Bitmaps ----
// A bitmap in the format of `hdc`: the display's format, or monochrome when `hdc` is a memory
// context that holds a monochrome bitmap. NULL for negative or oversized dimensions.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A monochrome bitmap (planes 1, 1 bit per pixel only). `bits` holds rows of 1-bit pixels, most
// significant bit first, each row padded to 16 bits; NULL leaves the bitmap black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

// Sets scan lines [start, start + lines) of `hbm` from an 8-bit bottom-up DIB (BI_RGB or BI_RLE8),
// matching each colour to the palette realised in `hdc` (see gfx::DecodeDib). The size of `bits`
// is taken from the header: biSizeImage for RLE8 (which must be nonzero), the rows' size for
// BI_RGB. Returns the number of scan lines set, 0 on failure.
int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage);

// ---- Raster operations ----
// ROPs: SRCCOPY, SRCAND, SRCERASE, SRCPAINT, SRCINVERT, DSTINVERT, BLACKNESS, WHITENESS.
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int xSrc, int ySrc, DWORD rop);
// ROPs: BLACKNESS, WHITENESS, DSTINVERT, PATCOPY (the selected brush's colour).
BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop);
// CLR_INVALID outside the surface or the clip region. On a monochrome bitmap: 0 for black,
// 0x00FFFFFF for white.
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// ---- Clipping ----
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// Copies the region into the device context (NULL removes clipping). Returns the new clip
// region's type: NULLREGION, SIMPLEREGION, or ERROR_REGION.
int SelectClipRgn(HDC hdc, HRGN hrgn);
// The drawable bounds: a memory context's bitmap, or a window's visible client area, limited to
// the clip region. SIMPLEREGION, NULLREGION when nothing is drawable, ERROR_REGION for a bad DC.
int GetClipBox(HDC hdc, RECT* rect);

// ---- Pens, brushes and shapes ----
// Styles PS_SOLID, PS_INSIDEFRAME and PS_NULL. Every pen's width lies inside the bounding
// rectangle of the shape it draws; width 0 draws one pixel.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// Outline with the selected pen, inside filled with the selected brush (none for NULL_BRUSH).
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight);
int FillRect(HDC hdc, const RECT* rect, HBRUSH hbr);

// ---- Palettes ----
// Colours with 0x02 in the top byte (PALETTERGB) mean the nearest entry of the selected palette,
// 0x01 (PALETTEINDEX) an entry by number; plain colours are matched to the system palette on the
// 8-bit display and used as they are on the 32-bit one.
HPALETTE CreatePalette(const LOGPALETTE* logPalette);
// Palettes are always realised in the foreground: `forceBackground` is accepted and ignored.
HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL forceBackground);
// Realises the selected palette into the system palette (8-bit display) and returns the number
// of its entries newly mapped: 0 when it is already realised and nothing changed, and always 0 on
// the 32-bit display. GDI_ERROR for a bad DC.
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE hpal, UINT start, UINT count, PALETTEENTRY* entries);
// 8-bit display: the system palette. 32-bit display: the twenty static colours at 0-9 and
// 246-255, black in between. With `entries` NULL, the palette's size (256).
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE hpal, COLORREF color);

// ---- Text state (kept in the device context for text output) ----
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

namespace win {

// SetDIBits for a caller that knows how many bytes `bits` holds: nothing beyond `available` bytes
// is read, whatever the header says.
int SetDIBitsBounded(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* bits,
                     std::size_t available, const BITMAPINFO* info, UINT usage);

}  // namespace win
