// The framework's GDI wrappers: ownership of handles, temporary wrappers from selections, the
// resource exception, and client and paint contexts.
#include <gtest/gtest.h>

#include "platform/afx/CBitmap.h"
#include "platform/afx/CBrush.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CPalette.h"
#include "platform/afx/CPen.h"
#include "platform/afx/CPoint.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CResourceException.h"
#include "platform/afx/CRgn.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/GdiObjectMap.h"
#include "tests/platform/win/gdi/GdiTestSupport.h"

namespace {

bool Alive(HGDIOBJ h) { return win::gdi::FindHeldObject(h) != nullptr; }

class AfxGdi : public ::testing::Test {
protected:
    test_support::HeadlessScreen m_screen{200, 100};
};

}  // namespace

TEST_F(AfxGdi, WrappersOwnTheirHandlesUnlessDetached) {
    HGDIOBJ kept = nullptr, owned = nullptr;
    {
        CBitmap a, b;
        ASSERT_TRUE(a.CreateBitmap(4, 4, 1, 1, nullptr));
        ASSERT_TRUE(b.CreateBitmap(4, 4, 1, 1, nullptr));
        EXPECT_FALSE(a.CreateBitmap(4, 4, 1, 1, nullptr));  // holds one already
        owned = a.GetSafeHandle();
        kept = b.Detach();
        EXPECT_EQ(b.GetSafeHandle(), nullptr);
    }
    EXPECT_FALSE(Alive(owned));
    EXPECT_TRUE(Alive(kept));
    EXPECT_TRUE(::DeleteObject(kept));
    CBitmap c;
    ASSERT_TRUE(c.CreateBitmap(2, 2, 1, 1, nullptr));
    EXPECT_TRUE(c.DeleteObject());
    EXPECT_FALSE(c.DeleteObject());
}

TEST_F(AfxGdi, SelectionsReturnTheOwnerOrATemporaryWrapperThatDeletesNothing) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap first, second;
    first.CreateBitmap(8, 8, 1, 1, nullptr);
    second.CreateBitmap(8, 8, 1, 1, nullptr);
    CBitmap* original = dc.SelectObject(&first);
    ASSERT_NE(original, nullptr);
    EXPECT_NE(original, &first);
    EXPECT_EQ(dc.SelectObject(&second), &first);  // the owning wrapper itself
    EXPECT_EQ(dc.SelectObject(original), &second);
    // Re-selecting the original 1x1 bitmap through its temporary wrapper worked: the context is
    // back to one pixel.
    RECT box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box.right, 1);
    // Pens and brushes the same way; the stock object's wrapper deletes nothing.
    CPen pen(PS_INSIDEFRAME, 3, RGB(1, 2, 3));
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    ASSERT_NE(oldPen, nullptr);
    ASSERT_NE(oldBrush, nullptr);
    EXPECT_EQ(dc.SelectObject(oldPen), &pen);
    dc.SelectObject(oldBrush);
    EXPECT_TRUE(Alive(::GetStockObject(BLACK_PEN)));
}

TEST_F(AfxGdi, AnAttachingWrapperTakesOverAndOnlyTheOwnerDetachingForgetsIt) {
    HRGN raw = ::CreateRectRgn(0, 0, 4, 4);
    ASSERT_NE(CRgn::FromHandle(raw), nullptr);  // a temporary wrapper
    const std::size_t temporaries = afx_internal::GdiObjectMap().TemporaryCount();
    CRgn first;
    ASSERT_TRUE(first.Attach(raw));
    EXPECT_EQ(afx_internal::GdiObjectMap().TemporaryCount(), temporaries - 1);  // it gave way
    EXPECT_EQ(CRgn::FromHandle(raw), &first);
    CRgn second;
    ASSERT_TRUE(second.Attach(raw));
    EXPECT_EQ(CRgn::FromHandle(raw), &second);
    // `first` still holds the handle but no longer owns it: detaching leaves the owner entered.
    EXPECT_EQ(first.Detach(), raw);
    EXPECT_EQ(CRgn::FromHandle(raw), &second);
    EXPECT_EQ(afx_internal::GdiObjectMap().TemporaryCount(), temporaries - 1);
    EXPECT_EQ(second.Detach(), raw);
    CRgn* temporary = CRgn::FromHandle(raw);  // no owner now: a temporary again
    EXPECT_NE(temporary, &second);
    EXPECT_EQ(afx_internal::GdiObjectMap().TemporaryCount(), temporaries);
    EXPECT_TRUE(::DeleteObject(raw));
}

TEST_F(AfxGdi, TemporaryWrappersOfDeadHandlesDoNotAccumulate) {
    for (int i = 0; i < 2000; ++i) {
        HRGN raw = ::CreateRectRgn(0, 0, i, i);
        ASSERT_NE(CRgn::FromHandle(raw), nullptr);
        ::DeleteObject(raw);
    }
    EXPECT_LT(afx_internal::GdiObjectMap().TemporaryCount(), 100u);
}

TEST_F(AfxGdi, PenThatCannotBeMadeThrowsTheResourceException) {
    bool thrown = false;
    try {
        CPen bad(12345, 1, 0);
    } catch (CResourceException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    CPen fine;
    EXPECT_TRUE(fine.CreatePen(PS_INSIDEFRAME, 5, PALETTERGB(255, 251, 247)));
}

TEST_F(AfxGdi, PaletteWrapperReportsItsEntries) {
    std::vector<std::uint8_t> storage(sizeof(LOGPALETTE) + 4 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 4;
    for (int i = 0; i < 4; ++i) (&lp->palPalEntry[0])[i] = {BYTE(i * 60), 0, 0, 0};
    CPalette pal;
    ASSERT_TRUE(pal.CreatePalette(lp));
    EXPECT_EQ(pal.GetEntryCount(), 4);
    PALETTEENTRY e[2];
    EXPECT_EQ(pal.GetPaletteEntries(2, 5, e), 2u);
    EXPECT_EQ(e[1].peRed, 180);
    EXPECT_EQ(pal.GetNearestPaletteIndex(RGB(100, 0, 0)), 2u);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CPalette* old = dc.SelectPalette(&pal, FALSE);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(dc.SelectPalette(old, FALSE), &pal);
}

TEST_F(AfxGdi, BorderDrawnThroughTheWrappersStaysInsideItsRectangle) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bm;
    {
        CClientDC desktop(nullptr);
        EXPECT_EQ(desktop.GetDeviceCaps(BITSPIXEL), gfx::Display::Depth());
        ASSERT_TRUE(bm.CreateCompatibleBitmap(&desktop, 30, 20));
    }
    CBitmap* oldBitmap = dc.SelectObject(&bm);
    dc.FillSolidRect(0, 0, 30, 20, RGB(0, 0, 255));
    CRgn clip;
    clip.CreateRectRgnIndirect(CRect(0, 0, 15, 20));
    dc.SelectClipRgn(&clip);
    CPen pen(PS_INSIDEFRAME, 2, RGB(255, 255, 255));
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.RoundRect(CRect(2, 2, 28, 18), CPoint(6, 6));
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(2, 10), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(3, 10), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(4, 10), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(1, 10), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(27, 10), RGB(0, 0, 255));  // clipped away
    dc.SelectObject(oldBitmap);
}

namespace {

LRESULT PaintWhite(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        CPaintDC dc(CWnd::FromHandle(hwnd));
        dc.PatBlt(0, 0, 10, 10, WHITENESS);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

TEST_F(AfxGdi, PaintAndClientContextsDrawIntoTheWindow) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PaintWhite;
    wc.lpszClassName = "AfxGdiPaintWhite";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, "AfxGdiPaintWhite", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    test_support::PumpMessages();
    auto shot = m_screen.backend().Screenshot();
    EXPECT_EQ(shot[5 * 200 + 5], 0x00FFFFFFu);
    EXPECT_EQ(shot[5 * 200 + 15], 0u);
    {
        CClientDC dc(CWnd::FromHandle(hwnd));
        RECT box;
        EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
        EXPECT_EQ(box.right, 40);
        dc.FillSolidRect(20, 0, 5, 5, RGB(255, 0, 0));
    }
    test_support::PumpMessages();
    shot = m_screen.backend().Screenshot();
    EXPECT_EQ(shot[2 * 200 + 22], 0x00FF0000u);
    DestroyWindow(hwnd);
}
