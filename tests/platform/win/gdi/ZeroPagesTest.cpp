// Zero pages of bitmaps go back to the system: a page that holds only zero bytes is released
// (no longer resident) and still reads as zero, a page with anything else in it, or only partly
// inside the range, is kept, and a large bitmap's black pages are released when a composed
// scene is first copied whole to a window, its pixels unchanged.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/win/WinGdi.h"
#include "platform/win/gdi/GdiPixelAccess.h"
#include "platform/win/gdi/ZeroPages.h"
#include "tests/support/TestSupport.h"

namespace {

const std::size_t kPage = std::size_t(sysconf(_SC_PAGESIZE));

// Whether each whole page of [begin, begin + bytes) is resident.
std::vector<bool> Resident(const std::uint8_t* begin, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + kPage - 1) / kPage * kPage;
    const std::uintptr_t last = (start + bytes) / kPage * kPage;
    std::vector<unsigned char> vec((last - first) / kPage);
    EXPECT_EQ(mincore(reinterpret_cast<void*>(first), last - first, vec.data()), 0);
    std::vector<bool> resident;
    for (unsigned char v : vec) resident.push_back((v & 1) != 0);
    return resident;
}

class AnonymousPages {
public:
    explicit AnonymousPages(std::size_t count) : m_bytes(count * kPage) {
        m_base = static_cast<std::uint8_t*>(
            mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    }
    ~AnonymousPages() { munmap(m_base, m_bytes); }
    std::uint8_t* page(std::size_t i) { return m_base + i * kPage; }

private:
    std::size_t m_bytes;
    std::uint8_t* m_base;
};

TEST(ZeroPagesTest, ReleasesOnlyWholeZeroPagesAndKeepsTheContents) {
    AnonymousPages pages(8);
    for (std::size_t i = 0; i < 8; ++i) std::memset(pages.page(i), 0, kPage);  // all resident
    pages.page(2)[kPage - 1] = 7;  // a page with one byte set, at its end
    pages.page(5)[0] = 9;          // and at its start
    std::vector<std::uint8_t> before(pages.page(0), pages.page(8));

    // From 100 bytes into page 0 to 100 bytes before the end of page 7: 0 and 7 only partly.
    const std::size_t released = win::gdi::ReleaseZeroPages(pages.page(0) + 100, 8 * kPage - 200);

    EXPECT_EQ(released, 4 * kPage);  // pages 1, 3, 4 and 6
    const std::vector<bool> resident = Resident(pages.page(0), 8 * kPage);
    const std::vector<bool> expected{true, false, true, false, false, true, false, true};
    EXPECT_EQ(resident, expected);
    EXPECT_EQ(std::memcmp(before.data(), pages.page(0), before.size()), 0);
    // A released page takes writes as before.
    pages.page(3)[10] = 5;
    EXPECT_EQ(pages.page(3)[10], 5);
    EXPECT_EQ(pages.page(3)[11], 0);
}

TEST(ZeroPagesTest, ARangeWithinOnePageReleasesNothing) {
    AnonymousPages pages(2);
    std::memset(pages.page(0), 0, 2 * kPage);
    EXPECT_EQ(win::gdi::ReleaseZeroPages(pages.page(0) + 1, kPage), 0u);
    EXPECT_EQ(win::gdi::ReleaseZeroPages(pages.page(0), 0), 0u);
    EXPECT_EQ(Resident(pages.page(0), 2 * kPage), (std::vector<bool>{true, true}));
}

constexpr int kWidth = 640, kHeight = 480;  // 1.2 MB at 32 bits: a large bitmap

class SceneWnd : public CWnd {
public:
    BOOL Create() {
        LPCTSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
        return CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    }
};

// A scene as the saver sets it up: a black backdrop with a few stars, composed into a work
// bitmap that is then copied whole to the window.
TEST(ZeroPagesTest, ABlackBackdropIsReleasedWhenTheSceneIsFirstShownAndKeepsItsPixels) {
    test_support::HeadlessScreen screen(kWidth, kHeight);
    SceneWnd wnd;
    ASSERT_TRUE(wnd.Create());
    test_support::PumpMessages();

    HDC back = ::CreateCompatibleDC(nullptr);
    HBITMAP backBitmap = ::CreateCompatibleBitmap(nullptr, kWidth, kHeight);
    HGDIOBJ oldBack = ::SelectObject(back, backBitmap);
    HDC work = ::CreateCompatibleDC(nullptr);
    HBITMAP workBitmap = ::CreateCompatibleBitmap(nullptr, kWidth, kHeight);
    HGDIOBJ oldWork = ::SelectObject(work, workBitmap);

    ::PatBlt(back, 0, 0, kWidth, kHeight, BLACKNESS);
    const int stars[][2] = {{5, 3}, {600, 40}, {320, 240}, {17, 470}};
    for (const auto& s : stars) ::SetPixel(back, s[0], s[1], RGB(255, 255, 255));
    const gfx::Surface& pixels = *win::gdi::PixelAccess::ReadBitmap(backBitmap);
    const std::size_t bytes = std::size_t(pixels.strideBytes()) * std::size_t(pixels.height());
    std::vector<std::uint8_t> before(pixels.Row8(0), pixels.Row8(0) + bytes);
    const std::vector<bool> drawn = Resident(pixels.Row8(0), bytes);
    ASSERT_EQ(std::count(drawn.begin(), drawn.end(), false), 0);

    ::BitBlt(work, 0, 0, kWidth, kHeight, back, 0, 0, SRCCOPY);
    HDC dc = ::GetDC(wnd.m_hWnd);
    ::BitBlt(dc, 0, 0, kWidth, kHeight, work, 0, 0, SRCCOPY);
    ::ReleaseDC(wnd.m_hWnd, dc);
    ::GdiFlush();

    // Four stars keep at most eight pages; the rest of the backdrop is released.
    const std::vector<bool> resident = Resident(pixels.Row8(0), bytes);
    EXPECT_LE(std::count(resident.begin(), resident.end(), true), 8);
    EXPECT_EQ(std::memcmp(before.data(), pixels.Row8(0), bytes), 0);
    EXPECT_EQ(
        screen.backend().ShownPixel(screen.backend().WindowIds().back(), 320, 240) & 0xFFFFFFu,
        0xFFFFFFu);
    EXPECT_EQ(::GetPixel(back, 321, 240), RGB(0, 0, 0));
    ::SetPixel(back, 321, 240, RGB(0, 0, 255));  // drawing on a released page
    EXPECT_EQ(::GetPixel(back, 321, 240), RGB(0, 0, 255));
    EXPECT_EQ(::GetPixel(back, 322, 240), RGB(0, 0, 0));

    ::SelectObject(work, oldWork);
    ::DeleteDC(work);
    ::DeleteObject(workBitmap);
    ::SelectObject(back, oldBack);
    ::DeleteDC(back);
    ::DeleteObject(backBitmap);
    wnd.DestroyWindow();
    test_support::PumpMessages();
}

}  // namespace
