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
COLORREF SetBkColor(HDC hdc, COLORREF color);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

// ---- Text ----
// Fonts are found through fontconfig and drawn with FreeType as grey-scale anti-aliased glyphs
// blended in the text colour. Strings are UTF-8; `count` is a number of bytes, and -1 means up to
// the terminating NUL. Invalid UTF-8 shows as U+FFFD.
constexpr int LF_FACESIZE = 32;
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_SWISS = 0x20;

struct LOGFONT {
    LONG lfHeight;  // < 0: character height in pixels; > 0: cell height; 0: the default size
    LONG lfWidth;   // accepted and ignored: glyphs keep their natural proportions
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRIC {
    LONG tmHeight;  // tmAscent + tmDescent
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;  // tmHeight less the character height
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
};

// Escapement and orientation are accepted and ignored (text is always horizontal). "MS Sans
// Serif", "MS Shell Dlg" and an empty face name mean the system's sans-serif face. A font that
// cannot be found or opened ends the program with one line on standard error.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* face);
HFONT CreateFontIndirect(const LOGFONT* logFont);

// A device context without a font selected draws with the default font, 8 point "MS Sans Serif".
// The text's cell starts at (x, y): the baseline lies tmAscent below y.
BOOL TextOut(HDC hdc, int x, int y, const char* text, int count);

constexpr UINT ETO_OPAQUE = 0x0002;   // fill `rect` with the background colour first
constexpr UINT ETO_CLIPPED = 0x0004;  // draw only inside `rect`
// `dx`, when not null, gives each character's advance in pixels, one entry per code point: an
// array of `count` entries is always long enough.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* dx);

constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;  // with DT_SINGLELINE only
constexpr UINT DT_BOTTOM = 0x0008;   // with DT_SINGLELINE only
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
// Draws text formatted in `rect`, clipped to it unless DT_NOCLIP. Lines end at '\n' ("\r\n" too)
// unless DT_SINGLELINE; DT_WORDBREAK also breaks between words that would pass the right edge.
// '&' underlines the character after it and "&&" shows one '&', unless DT_NOPREFIX.
// DT_CALCRECT draws nothing and sets `rect`'s right and bottom edges to the text's extent.
// Returns the height of the text, 0 on failure.
int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format);

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int count, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);

// number * numerator / denominator rounded to the nearest integer (halves away from zero), with
// a 64-bit intermediate; -1 when `denominator` is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);

namespace win {

// The dialog base units of a dialog font: `cx` is the average width of the 52 Latin letters,
// rounded; `cy` is the font's tmHeight. `pointSize` is in points at 96 dpi.
BOOL DialogBaseUnits(const char* face, int pointSize, int* cx, int* cy);

}  // namespace win

namespace win {

// SetDIBits for a caller that knows how many bytes `bits` holds: nothing beyond `available` bytes
// is read, whatever the header says.
int SetDIBitsBounded(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* bits,
                     std::size_t available, const BITMAPINFO* info, UINT usage);

}  // namespace win
