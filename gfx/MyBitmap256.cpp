// CMyBitmap256: loading, conversion to the display's format, and drawing through the mask.
//
// Every picture is checked against the bytes that hold it before anything is converted: a header
// that does not fit, claims more pixel data than there is, or describes a picture of no pixels, of
// more than 65535 pixels on a side or of more than kMaxPixels pixels is refused without a message,
// and RLE8 runs that leave the picture are clipped by the raster layer's bounded decoder.
#include "gfx/MyBitmap256.h"

#include <cstring>
#include <memory>
#include <new>

#include "gfx/DibDecoder.h"
#include "platform/afx/AfxMessageBox.h"
#include "platform/afx/CBitmap.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CPalette.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinResource.h"

namespace {

constexpr std::size_t kHeaderBytes = sizeof(BITMAPINFOHEADER);
constexpr std::size_t kColorTableBytes = 256 * sizeof(RGBQUAD);
constexpr std::size_t kFileHeaderBytes = sizeof(BITMAPFILEHEADER);
// Display bitmaps take their sides as 16-bit unsigned numbers.
constexpr LONG kMaxSide = 65535;
// RLE8 data of a few bytes can describe a picture of gigabytes. The largest picture the program
// carries is 960x70; no real one comes near 16 M pixels (4096x4096), which bounds what one load
// allocates to 64 MB of colour bitmap at 32 bits.
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 24;
// The largest buffer CFile::Read fills in one call.
constexpr ULONGLONG kMaxFileContents = 0xFFFFFFFFull;

bool SidesUsable(const BITMAPINFOHEADER& h) {
    return h.biWidth > 0 && h.biWidth <= kMaxSide && h.biHeight > 0 && h.biHeight <= kMaxSide &&
           std::uint64_t(h.biWidth) * std::uint64_t(h.biHeight) <= kMaxPixels;
}

// Bytes of pixel data that a checked picture may use, or 0 when the header does not fit in
// nBytes or lies about what follows it.
std::size_t UsablePixelBytes(const BITMAPINFOHEADER& h, std::size_t nBytes) {
    if (h.biSize < kHeaderBytes || !SidesUsable(h)) return 0;
    if (h.biCompression != BI_RGB && h.biCompression != BI_RLE8) return 0;
    const std::uint64_t pixelOffset = std::uint64_t(h.biSize) + kColorTableBytes;
    if (pixelOffset >= nBytes) return 0;
    const std::uint64_t available = nBytes - pixelOffset;
    if (h.biSizeImage > available) return 0;
    const std::uint64_t declared = h.biSizeImage != 0 ? h.biSizeImage : available;
    if (h.biCompression == BI_RGB &&
        gfx::DibRowBytes(h.biWidth) * std::uint64_t(h.biHeight) > declared)
        return 0;
    return std::size_t(declared);
}

}  // namespace

CMyBitmap256::CMyBitmap256()
    : m_pPalette(nullptr),
      m_pBitmap(nullptr),
      m_pMask(nullptr),
      m_size(0, 0),
      m_bLoaded(FALSE),
      m_bMask(FALSE),
      m_grid(1, 1) {}

CMyBitmap256::~CMyBitmap256() { ReleaseObjects(); }

void CMyBitmap256::ReleaseObjects() {
    delete m_pPalette;
    delete m_pBitmap;
    delete m_pMask;
    m_pPalette = nullptr;
    m_pBitmap = nullptr;
    m_pMask = nullptr;
}

std::uint64_t CMyBitmap256::PackedDibBytes(const BITMAPINFOHEADER& header) {
    if (header.biSize < kHeaderBytes || !SidesUsable(header)) return 0;
    const std::uint64_t pixels =
        header.biSizeImage != 0 ? std::uint64_t(header.biSizeImage)
                                : gfx::DibRowBytes(header.biWidth) * std::uint64_t(header.biHeight);
    return std::uint64_t(header.biSize) + kColorTableBytes + pixels;
}

BOOL CMyBitmap256::LoadBitmap(CString strPath, BOOL bWantMask) {
    m_bMask = bWantMask;
    if (m_bLoaded) FreeBitmap();

    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone)) {
        AfxMessageBox("Cannot open Bitmap -" + strPath);
        return FALSE;
    }
    // A file shorter than its file header has a negative length left to read: no buffer can
    // hold that, just as none can hold more than one read delivers.
    const ULONGLONG length = file.GetLength();
    std::unique_ptr<BYTE[]> buffer;
    if (length >= kFileHeaderBytes && length - kFileHeaderBytes <= kMaxFileContents)
        buffer.reset(new (std::nothrow) BYTE[std::size_t(length - kFileHeaderBytes) + 1]);
    if (!buffer) {
        AfxMessageBox("CMyBitmap256::LoadBitmap() - Cannot allocate bitmap memory");
        file.Close();
        return FALSE;
    }
    const UINT wanted = UINT(length - kFileHeaderBytes);
    UINT got = 0;
    if (file.Seek(LONGLONG(kFileHeaderBytes), CFile::begin) == kFileHeaderBytes)
        got = file.Read(buffer.get(), wanted);
    file.Close();

    // Only the bytes actually read count: the file may have shrunk since its length was taken.
    return CreateFromDIB(reinterpret_cast<BITMAPINFO*>(buffer.get()), got);
}

BOOL CMyBitmap256::LoadBitmapResource(UINT nIDResource, BOOL bWantMask) {
    m_bMask = bWantMask;
    if (m_bLoaded) FreeBitmap();

    HINSTANCE hModule = AfxGetResourceHandle();
    HRSRC hResource = ::FindResource(hModule, MAKEINTRESOURCE(nIDResource), RT_BITMAP);
    if (hResource == nullptr) return FALSE;
    HGLOBAL hData = ::LoadResource(hModule, hResource);
    if (hData == nullptr) return FALSE;
    const auto* pData = static_cast<const BYTE*>(::LockResource(hData));
    const std::size_t nSize = ::SizeofResource(hModule, hResource);
    if (pData == nullptr || nSize < kHeaderBytes) return FALSE;

    BITMAPINFOHEADER header;
    std::memcpy(&header, pData, kHeaderBytes);
    // The copy's length counts 8-bit rows, so a picture of another depth only needs its header
    // to be told apart.
    const std::uint64_t nCopy = header.biBitCount == 8 ? PackedDibBytes(header) : kHeaderBytes;
    if (nCopy == 0 || nCopy > nSize) return FALSE;

    std::unique_ptr<BYTE[]> copy(new (std::nothrow) BYTE[std::size_t(nCopy)]);
    if (!copy) return FALSE;
    std::memcpy(copy.get(), pData, std::size_t(nCopy));
    return CreateFromDIB(reinterpret_cast<BITMAPINFO*>(copy.get()), std::size_t(nCopy));
}

BOOL CMyBitmap256::CreateFromDIB(BITMAPINFO* pInfo) {
    if (pInfo == nullptr) return FALSE;
    const BITMAPINFOHEADER& header = pInfo->bmiHeader;
    if (header.biBitCount != 8) return CreateFromDIB(pInfo, kHeaderBytes);
    // Encoded data says its length only through biSizeImage; without it the end is unknown.
    if (header.biCompression == BI_RLE8 && header.biSizeImage == 0) return FALSE;
    return CreateFromDIB(pInfo, std::size_t(PackedDibBytes(header)));
}

BOOL CMyBitmap256::CreateFromDIB(BITMAPINFO* pInfo, std::size_t nBytes) {
    if (pInfo == nullptr || nBytes < kHeaderBytes) return FALSE;
    BITMAPINFOHEADER header;
    std::memcpy(&header, pInfo, kHeaderBytes);
    if (header.biBitCount != 8) {
        AfxMessageBox("Not a 256 colour bitmap");
        return FALSE;
    }
    const std::size_t nPixelBytes = UsablePixelBytes(header, nBytes);
    if (nPixelBytes == 0) return FALSE;
    // A picture held already is replaced, not leaked.
    if (m_bLoaded) FreeBitmap();
    ReleaseObjects();

    m_size = CSize(header.biWidth, header.biHeight);
    auto* pBytes = reinterpret_cast<BYTE*>(pInfo);
    BYTE* pTable = pBytes + header.biSize;
    const BYTE* pBits = pTable + kColorTableBytes;

    // The conversion is given its own copy of the header and colour table, so that it uses all
    // 256 entries whatever biClrUsed says, and finds the table wherever a longer header puts it.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } convert;
    convert.header = header;
    convert.header.biSize = sizeof(BITMAPINFOHEADER);
    convert.header.biClrUsed = 0;
    convert.header.biClrImportant = 0;
    std::memcpy(convert.colors, pTable, kColorTableBytes);
    const auto* pConvert = reinterpret_cast<const BITMAPINFO*>(&convert);

    CDC dcMem;
    dcMem.CreateCompatibleDC(nullptr);
    m_pPalette = CreateIdentityPalette(pInfo, &dcMem);
    CPalette* pOldPalette = nullptr;
    if (m_pPalette != nullptr) {
        pOldPalette = dcMem.SelectPalette(m_pPalette, FALSE);
        dcMem.RealizePalette();
    }

    bool made = false;
    m_pBitmap = new CBitmap;
    {
        CClientDC dcDesktop(CWnd::FromHandle(::GetDesktopWindow()));
        made = m_pBitmap->CreateCompatibleBitmap(&dcDesktop, m_size.cx, m_size.cy) != FALSE;
    }
    if (made)
        win::SetDIBitsBounded(dcMem.GetSafeHdc(), HBITMAP(m_pBitmap->GetSafeHandle()), 0,
                              UINT(m_size.cy), pBits, nPixelBytes, pConvert, DIB_RGB_COLORS);

    if (made && m_bMask) {
        m_pMask = new CBitmap;
        made = m_pMask->CreateBitmap(m_size.cx, m_size.cy, 1, 1, nullptr) != FALSE;
        if (made) {
            // Only entry 255 keeps its colour (white), so exactly the pixels of value 255 turn
            // white in the mask. The caller's table is cleared as well as the conversion's.
            std::memset(pTable, 0, 255 * sizeof(RGBQUAD));
            std::memset(convert.colors, 0, 255 * sizeof(RGBQUAD));
            win::SetDIBitsBounded(dcMem.GetSafeHdc(), HBITMAP(m_pMask->GetSafeHandle()), 0,
                                  UINT(m_size.cy), pBits, nPixelBytes, pConvert, DIB_RGB_COLORS);
        }
    }

    if (pOldPalette != nullptr) dcMem.SelectPalette(pOldPalette, FALSE);
    dcMem.DeleteDC();

    if (!made) {
        // Without its display bitmaps the object holds no picture; say so rather than pretend.
        ReleaseObjects();
        m_size = CSize(0, 0);
        return FALSE;
    }
    m_bLoaded = TRUE;
    return TRUE;
}

CPalette* CMyBitmap256::CreateIdentityPalette(BITMAPINFO* pInfo, CDC* pDC) {
    constexpr int kEntries = 256;
    const std::size_t nLogBytes = sizeof(LOGPALETTE) + (kEntries - 1) * sizeof(PALETTEENTRY);
    std::unique_ptr<BYTE[]> memory(new (std::nothrow) BYTE[nLogBytes]);
    if (!memory) return nullptr;
    auto* pLog = reinterpret_cast<LOGPALETTE*>(memory.get());
    pLog->palVersion = 0x300;
    pLog->palNumEntries = kEntries;
    PALETTEENTRY* entries = pLog->palPalEntry;

    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(pInfo) +
                                                         pInfo->bmiHeader.biSize);
    auto fromTable = [&](int i, BYTE flags) {
        entries[i].peRed = table[i].rgbRed;
        entries[i].peGreen = table[i].rgbGreen;
        entries[i].peBlue = table[i].rgbBlue;
        entries[i].peFlags = flags;
    };

    if (pDC->GetDeviceCaps(BITSPIXEL) == 8) {
        // The static colours stay where the system keeps them, so the palette realises one to
        // one: pixel value equals index, black 0 and white 255.
        ::GetSystemPaletteEntries(pDC->GetSafeHdc(), 0, 10, entries);
        ::GetSystemPaletteEntries(pDC->GetSafeHdc(), 246, 10, entries + 246);
        for (int i = 10; i < 246; ++i) fromTable(i, PC_NOCOLLAPSE);
    } else {
        for (int i = 0; i < kEntries; ++i) fromTable(i, 0);
    }

    auto* pPalette = new CPalette;
    pPalette->CreatePalette(pLog);
    return pPalette;
}

BOOL CMyBitmap256::FreeBitmap() {
    if (!m_bLoaded) return FALSE;
    ReleaseObjects();
    m_bLoaded = FALSE;
    return TRUE;
}

void CMyBitmap256::BltFrom(CBitmap* source, CDC* pDC, int x, int y, int cx, int cy, int xSrc,
                           int ySrc, DWORD dwRop) {
    CPalette* pOldPalette = nullptr;
    if (m_pPalette != nullptr) {
        pOldPalette = pDC->SelectPalette(m_pPalette, FALSE);
        pDC->RealizePalette();
    }
    CDC dcMem;
    dcMem.CreateCompatibleDC(nullptr);
    CBitmap* pOldBitmap = dcMem.SelectObject(source);
    pDC->BitBlt(x, y, cx, cy, &dcMem, xSrc, ySrc, dwRop);
    if (pOldPalette != nullptr) pDC->SelectPalette(pOldPalette, FALSE);
    dcMem.SelectObject(pOldBitmap);
    dcMem.DeleteDC();
}

BOOL CMyBitmap256::BltImage(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc,
                            DWORD dwRop) {
    if (!m_bLoaded) return FALSE;
    BltFrom(m_pBitmap, pDC, x, y, cx, cy, xSrc, ySrc, dwRop);
    return TRUE;
}

BOOL CMyBitmap256::BltMask(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc,
                           DWORD dwRop) {
    if (!m_bLoaded || !m_bMask || m_pMask == nullptr) return FALSE;
    BltFrom(m_pMask, pDC, x, y, cx, cy, xSrc, ySrc, dwRop);
    return TRUE;
}

BOOL CMyBitmap256::Draw(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc,
                        BOOL bMaskOnly) {
    if (m_bMask && m_pMask != nullptr) {
        if (bMaskOnly) {
            BltMask(pDC, x, y, cx, cy, xSrc, ySrc, SRCAND);
        } else {
            // Where the mask is white the two erases invert the destination twice (the picture's
            // pixel there is all ones); where it is black they leave the picture's pixel.
            BltMask(pDC, x, y, cx, cy, xSrc, ySrc, SRCERASE);
            BltImage(pDC, x, y, cx, cy, xSrc, ySrc, SRCERASE);
        }
    } else {
        BltImage(pDC, x, y, cx, cy, xSrc, ySrc, SRCCOPY);
    }
    return TRUE;
}

BOOL CMyBitmap256::DrawFrame(CDC* pDC, int x, int y, int nFrame) {
    // A grid without columns or rows has no frames, and no frame has a negative number.
    const std::int64_t nFrames = std::int64_t(m_grid.cx) * std::int64_t(m_grid.cy);
    if (m_grid.cx <= 0 || m_grid.cy <= 0 || nFrame < 0 || nFrame >= nFrames) return TRUE;
    const int column = nFrame % m_grid.cx;
    const int row = nFrame / m_grid.cx;
    const CSize frame = GetFrameSize();
    Draw(pDC, x, y, frame.cx, frame.cy, column * frame.cx, row * frame.cy, FALSE);
    return TRUE;
}

BOOL CMyBitmap256::HitTest(int x, int y) {
    if (!m_bLoaded || !m_bMask || m_pMask == nullptr) return FALSE;
    if (x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy) return FALSE;
    CDC dcMem;
    dcMem.CreateCompatibleDC(nullptr);
    CBitmap* pOldBitmap = dcMem.SelectObject(m_pMask);
    const COLORREF color = dcMem.GetPixel(x, y);
    dcMem.SelectObject(pOldBitmap);
    dcMem.DeleteDC();
    return color == 0 ? TRUE : FALSE;
}

CSize CMyBitmap256::GetFrameSize() {
    if (m_grid.cx <= 0 || m_grid.cy <= 0) return CSize(0, 0);
    return CSize(m_size.cx / m_grid.cx, m_size.cy / m_grid.cy);
}
