// CMyBitmap256: one 256-colour picture held as a logical palette, a bitmap in the display's
// format and an optional monochrome mask (pixel value 255 is transparent), divided into a grid of
// equal frames for animation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/afx/CObject.h"
#include "platform/afx/CSize.h"
#include "platform/afx/CString.h"
#include "platform/win/WinTypes.h"

class CBitmap;
class CDC;
class CPalette;

class CMyBitmap256 : public CObject {
public:
    CMyBitmap256();
    ~CMyBitmap256() override;
    CMyBitmap256(const CMyBitmap256&) = delete;
    CMyBitmap256& operator=(const CMyBitmap256&) = delete;

    // Loaders. Each one empties the object first, so a failed load leaves it empty.
    BOOL LoadBitmap(CString strPath, BOOL bWantMask);
    BOOL LoadBitmapResource(UINT nIDResource, BOOL bWantMask);

    // Makes the palette, the colour bitmap and (if m_bMask) the mask from a packed picture: the
    // header, 256 colour-table entries, then the pixels. Making the mask overwrites colour-table
    // entries 0 to 254 of the caller's picture. This form takes the picture's extent from its
    // header, so the caller vouches for the header.
    BOOL CreateFromDIB(BITMAPINFO* pInfo);
    // The same for a picture of which only nBytes bytes are readable: a header that claims more
    // than that is refused, and nothing at or beyond pInfo + nBytes is read.
    BOOL CreateFromDIB(BITMAPINFO* pInfo, std::size_t nBytes);

    // The logical palette for the picture; the caller owns it. NULL when no memory can be had.
    CPalette* CreateIdentityPalette(BITMAPINFO* pInfo, CDC* pDC);

    BOOL FreeBitmap();

    BOOL BltImage(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD dwRop);
    BOOL BltMask(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD dwRop);
    // Transparent through the mask, a black silhouette with bMaskOnly, opaque without a mask.
    BOOL Draw(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, BOOL bMaskOnly);
    BOOL DrawFrame(CDC* pDC, int x, int y, int nFrame);
    // TRUE when the picture's pixel at (x, y) is opaque; needs a mask.
    BOOL HitTest(int x, int y);
    CSize GetFrameSize();

    // Bytes a packed picture occupies according to its header: header, 1024 bytes of colour
    // table and biSizeImage bytes of pixels, or whole 4-byte-aligned rows when biSizeImage is 0.
    // 0 when the header describes no picture this class can hold.
    static std::uint64_t PackedDibBytes(const BITMAPINFOHEADER& header);

    CPalette* m_pPalette;
    CBitmap* m_pBitmap;
    CBitmap* m_pMask;
    CSize m_size;
    BOOL m_bLoaded;
    BOOL m_bMask;
    CSize m_grid;

private:
    // Deletes whatever palette and bitmaps are held, complete or not.
    void ReleaseObjects();
    // One blit from `source` (the picture or its mask) with the picture's palette selected in
    // the destination, through a memory context of its own.
    void BltFrom(CBitmap* source, CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc,
                 DWORD dwRop);
};
