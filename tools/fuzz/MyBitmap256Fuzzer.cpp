// libFuzzer harness over CMyBitmap256's loaders: the memory loader CreateFromDIB with exactly the
// input's bytes readable, and the file loader LoadBitmap on the input written as a file. A loaded
// picture is then drawn, framed and hit-tested, so that what a hostile picture leaves behind is
// exercised too.
//
// Each input is a bitmap file. The file loader reads it as it stands; the memory loader gets the
// bytes after the 14-byte file header, in a buffer of exactly their size. The file header's
// reserved bytes, which the loaders skip unread, choose the run: bit 0 of byte 6 the display depth
// (8 or 32), bit 1 whether the memory load makes a mask (the file load then does not), the low
// four bits of byte 7 the frame grid's columns less one.
//
// Every header is tried, up to the format's limits: the loaders' pixel cap keeps what one input
// may allocate bounded, and run.sh's -malloc_limit_mb and -rss_limit_mb report any input that
// gets past it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "gfx/Display.h"
#include "gfx/MyBitmap256.h"
#include "platform/afx/AfxMessageBox.h"
#include "platform/afx/CBitmap.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CWnd.h"
#include "platform/win/WinUser.h"
#include "tests/support/TestSupport.h"

namespace {

int IgnoreMessage(const char*, UINT) { return IDOK; }

std::string g_filePath;
test_support::HeadlessScreen* g_screen = nullptr;

void WriteFile(const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(g_filePath.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Draws what was loaded in every way the program does, into a small canvas.
void Exercise(CMyBitmap256& bm, int columns) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap canvas;
    {
        CClientDC desktop(CWnd::FromHandle(::GetDesktopWindow()));
        canvas.CreateCompatibleBitmap(&desktop, 48, 32);
    }
    CBitmap* old = dc.SelectObject(&canvas);
    bm.m_grid = CSize(columns, 1);
    for (int frame = -1; frame <= columns; ++frame) bm.DrawFrame(&dc, frame * 3 - 4, 2, frame);
    bm.Draw(&dc, -5, -5, bm.m_size.cx + 10, bm.m_size.cy + 10, -3, -3, TRUE);
    bm.BltImage(&dc, 0, 0, 48, 32, bm.m_size.cx - 8, bm.m_size.cy - 8, SRCCOPY);
    bm.BltMask(&dc, 0, 0, 48, 32, 0, 0, SRCAND);
    const CSize size = bm.m_size;
    const int xs[] = {-1, 0, size.cx / 2, size.cx - 1, size.cx};
    const int ys[] = {-1, 0, size.cy / 2, size.cy - 1, size.cy};
    for (int x : xs)
        for (int y : ys) bm.HitTest(x, y);
    dc.SelectObject(old);
    dc.DeleteDC();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ORVANDEL_BACKEND", "headless", 1);
    g_screen = new test_support::HeadlessScreen(320, 240);
    AfxSetMessageBoxHook(&IgnoreMessage);
    // The input is rewritten for every run; in memory-backed /dev/shm that costs no disk
    // writeback, which on a disk file system would stall the runs of every parallel job.
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(folder) + "/mybitmap256-fuzz-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    close(fd);
    g_filePath = pattern;
    std::atexit([] { unlink(g_filePath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t options = size > 6 ? data[6] : 0;
    const int columns = 1 + (size > 7 ? data[7] & 15 : 0);
    gfx::Display::Reset((options & 1) ? 8 : 32);
    const BOOL memoryMask = (options & 2) ? FALSE : TRUE;

    {
        // Writable, because making the mask rewrites the colour table.
        const std::size_t n = size > 14 ? size - 14 : 0;
        std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[n == 0 ? 1 : n]);
        if (n != 0) std::memcpy(copy.get(), data + 14, n);
        CMyBitmap256 bm;
        bm.m_bMask = memoryMask;
        const BOOL loaded = bm.CreateFromDIB(reinterpret_cast<BITMAPINFO*>(copy.get()), n);
        if (loaded != bm.m_bLoaded) std::abort();
        if (loaded) Exercise(bm, columns);
    }

    WriteFile(data, size);
    CMyBitmap256 bm;
    const BOOL loaded = bm.LoadBitmap(g_filePath.c_str(), !memoryMask);
    if (loaded != bm.m_bLoaded) std::abort();
    if (loaded) {
        Exercise(bm, columns);
        if (!bm.FreeBitmap() || bm.m_bLoaded || bm.m_pBitmap != nullptr || bm.m_pMask != nullptr)
            std::abort();
    }
    return 0;
}
