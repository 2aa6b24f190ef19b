// Helpers of the CMyBitmap256 tests: packed 8-bit pictures built in memory, bitmap files written
// from them, a canvas to draw into, and a recorder for the framework's message boxes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/Display.h"
#include "platform/afx/AfxMessageBox.h"
#include "platform/afx/CBitmap.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CPalette.h"
#include "platform/afx/CWnd.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "tests/gfx/RasterTestSupport.h"
#include "tests/support/TestSupport.h"

namespace bitmap_test {

// A colour table whose entries 10 to 245 are distinct and far from every static colour's
// position, with black at 0 and white at 255 as in every picture the program ships.
inline std::vector<RGBQUAD> TestTable() {
    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; ++i)
        table[std::size_t(i)] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE((i * 37) & 0xFF), 0};
    table[0] = RGBQUAD{0, 0, 0, 0};
    table[255] = RGBQUAD{255, 255, 255, 0};
    return table;
}

inline COLORREF ColorOf(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

// A packed picture: header, 256 colour-table entries, pixels.
inline std::vector<std::uint8_t> PackDib(const raster_test::IndexImage& img,
                                         DWORD compression = BI_RGB,
                                         const std::vector<RGBQUAD>& table = TestTable(),
                                         bool zeroSizeImage = false, WORD bitCount = 8) {
    const std::vector<std::uint8_t> bits =
        compression == BI_RLE8 ? raster_test::EncodeRle8(img) : raster_test::EncodeRgb(img);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = img.width;
    h.biHeight = img.height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biCompression = compression;
    h.biSizeImage = zeroSizeImage ? 0 : DWORD(bits.size());
    h.biClrUsed = 256;
    h.biClrImportant = 256;
    std::vector<std::uint8_t> out(sizeof h + 1024 + bits.size());
    std::memcpy(out.data(), &h, sizeof h);
    std::memcpy(out.data() + sizeof h, table.data(), 1024);
    if (!bits.empty()) std::memcpy(out.data() + sizeof h + 1024, bits.data(), bits.size());
    return out;
}

inline BITMAPINFOHEADER& HeaderOf(std::vector<std::uint8_t>& dib) {
    return *reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
}

// A file: the 14-byte file header, then the packed picture.
inline std::vector<std::uint8_t> FileBytes(const std::vector<std::uint8_t>& dib) {
    BITMAPFILEHEADER f{};
    f.bfType = 0x4D42;
    f.bfSize = DWORD(sizeof f + dib.size());
    f.bfOffBits = DWORD(sizeof f + 40 + 1024);
    std::vector<std::uint8_t> out(sizeof f);
    std::memcpy(out.data(), &f, sizeof f);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

// A file in a fresh temporary folder, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::vector<std::uint8_t>& bytes,
                      const std::string& name = "picture.bmp") {
        m_dir = test_support::MakeTempFolder("mybitmap256");
        m_path = m_dir + "/" + name;
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ~TempFile() { std::filesystem::remove_all(m_dir); }
    const std::string& path() const { return m_path; }

private:
    std::string m_dir, m_path;
};

// A picture whose pixels are (x * 7 + y * 13) mod 236 + 10, with value 255 wherever
// `transparent(x, y)` says.
template <typename Pred>
raster_test::IndexImage PatternImage(int w, int h, Pred transparent) {
    raster_test::IndexImage img{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                transparent(x, y) ? 255 : std::uint8_t((x * 7 + y * 13) % 236 + 10);
    return img;
}

// Realises the picture's palette on screen. On the 8-bit display a memory context only maps a
// palette to the system palette's entries, and reading a pixel gives the system palette's colour
// there, so the picture's colours read back only once they are in the system palette.
inline void ShowPalette(CPalette* pPalette) {
    if (pPalette == nullptr) return;
    CClientDC desktop(CWnd::FromHandle(::GetDesktopWindow()));
    CPalette* pOld = desktop.SelectPalette(pPalette, FALSE);
    desktop.RealizePalette();
    desktop.SelectPalette(pOld, FALSE);
}

// A memory surface of the display's format to draw into.
class Canvas {
public:
    Canvas(int w, int h) : m_w(w), m_h(h) {
        m_dc.CreateCompatibleDC(nullptr);
        CClientDC desktop(CWnd::FromHandle(::GetDesktopWindow()));
        m_bitmap.CreateCompatibleBitmap(&desktop, w, h);
        m_old = m_dc.SelectObject(&m_bitmap);
    }
    ~Canvas() {
        m_dc.SelectObject(m_old);
        m_dc.DeleteDC();
    }
    CDC* dc() { return &m_dc; }
    int width() const { return m_w; }
    int height() const { return m_h; }

    // A checkerboard of static colours, which every palette leaves where they are.
    void FillPattern() {
        static const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 255, 0),
                                           RGB(0, 255, 255)};
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) m_dc.SetPixel(x, y, colours[(x / 3 + y / 2) % 4]);
    }
    std::vector<COLORREF> Read() {
        std::vector<COLORREF> out;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) out.push_back(m_dc.GetPixel(x, y));
        return out;
    }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }

private:
    int m_w, m_h;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// Collects the texts of message boxes while it lives.
class MessageRecorder {
public:
    MessageRecorder() {
        Messages().clear();
        AfxSetMessageBoxHook(&Record);
    }
    ~MessageRecorder() { AfxSetMessageBoxHook(nullptr); }
    const std::vector<std::string>& messages() const { return Messages(); }

private:
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    static int Record(const char* text, UINT) {
        Messages().push_back(text);
        return IDOK;
    }
};

}  // namespace bitmap_test
