// The running scene: one timer tick moves and re-frames every craft and presents what changed,
// other timers do nothing, the window's destruction stops the animation, and the palette
// messages repaint only when the realisation changed the system palette.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/Display.h"
#include "platform/win/WinGdi.h"
#include "saver/CraftMotion.h"
#include "saver/SaverWnd.h"
#include "sprites/Sprite.h"
#include "tests/saver/SaverTestSupport.h"

namespace {

class SaverAnimationTest : public saver_test::SaverFixture {
protected:
    CSaverWnd* CreateScene() {
        auto* wnd = new CSaverWnd(TRUE);
        EXPECT_TRUE(wnd->CreateSpriteWnd(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE,
                                         CRect(0, 0, kScreenWidth, kScreenHeight), nullptr));
        windowsToDestroy.push_back(wnd->m_hWnd);
        saver_test::DrainMessages();  // the first paint
        return wnd;
    }

    void Tick(CSaverWnd* wnd, UINT_PTR id = CSaverWnd::kAnimationTimer) {
        wnd->SendMessage(WM_TIMER, id, 0);
    }

    std::uint32_t ShownAt(int x, int y) {
        return screen.backend().Screenshot()[std::size_t(y) * kScreenWidth + x] & 0xFFFFFF;
    }

    // Pixels of the screen inside `rect` that are not black.
    int LitPixels(const CRect& rect) {
        std::vector<std::uint32_t> shot = screen.backend().Screenshot();
        int n = 0;
        for (int y = std::max(0, int(rect.top)); y < std::min(kScreenHeight, int(rect.bottom)); ++y)
            for (int x = std::max(0, int(rect.left)); x < std::min(kScreenWidth, int(rect.right));
                 ++x)
                n += (shot[std::size_t(y) * kScreenWidth + x] & 0xFFFFFF) != 0;
        return n;
    }
};

TEST_F(SaverAnimationTest, TickMovesEveryCraftAndStepsItsFrame) {
    app.Store("UfoCount", 3);
    app.Store("Type2", 1);
    CSaverWnd* wnd = CreateScene();
    ASSERT_EQ(wnd->m_sprites.GetSize(), 3);
    // Place the craft where each rule applies: free flight, the right edge, the top edge.
    CSprite* craft[3];
    for (int i = 0; i < 3; ++i) craft[i] = wnd->m_sprites.GetSprite(i);
    const int cx = craft[0]->m_size.cx;
    craft[0]->MoveTo(100, 100, FALSE);
    craft[0]->SetVelocity(CSize(3, 2));
    craft[1]->MoveTo(kScreenWidth - cx, 200, FALSE);
    craft[1]->SetVelocity(CSize(2, -1));
    craft[2]->MoveTo(300, -1, FALSE);
    craft[2]->SetVelocity(CSize(0, -2));
    craft[2]->SetFrame(craft[2]->GetFrameCount() - 1, FALSE);
    int frames[3];
    for (int i = 0; i < 3; ++i) frames[i] = craft[i]->GetFrame();

    Tick(wnd);
    EXPECT_EQ(craft[0]->m_ptPos, CPoint(103, 102));
    EXPECT_EQ(craft[0]->GetVelocity(), CSize(3, 2));
    EXPECT_EQ(craft[1]->m_ptPos, CPoint(kScreenWidth - cx - 2, 199));
    EXPECT_EQ(craft[1]->GetVelocity(), CSize(-2, -1));
    EXPECT_EQ(craft[2]->m_ptPos, CPoint(300, 1));
    EXPECT_EQ(craft[2]->GetVelocity(), CSize(0, 2));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(craft[i]->GetFrame(), (frames[i] + 1) % craft[i]->GetFrameCount()) << i;
    }
    // The tick presented the craft where they now are and cleared where they were.
    saver_test::DrainMessages();
    EXPECT_GT(LitPixels(craft[0]->m_rect), 0);
    EXPECT_EQ(LitPixels(CRect(100, 100, 103, 100 + craft[0]->m_size.cy)), 0);
    EXPECT_TRUE(wnd->m_dirtyList.IsEmpty());
}

TEST_F(SaverAnimationTest, WrappingKeepsTheVelocity) {
    app.Store("Movement", 1);
    CSaverWnd* wnd = CreateScene();
    ASSERT_EQ(wnd->m_sprites.GetSize(), 1);
    CSprite* craft = wnd->m_sprites.GetSprite(0);
    craft->MoveTo(kScreenWidth, 50, FALSE);
    craft->SetVelocity(CSize(3, 0));
    Tick(wnd);
    EXPECT_EQ(craft->m_ptPos, CPoint(-craft->m_size.cx + 3, 50));
    EXPECT_EQ(craft->GetVelocity(), CSize(3, 0));
}

TEST_F(SaverAnimationTest, OtherTimersDoNotAnimate) {
    CSaverWnd* wnd = CreateScene();
    CSprite* craft = wnd->m_sprites.GetSprite(0);
    craft->SetVelocity(CSize(2, 2));
    CPoint before = craft->m_ptPos;
    int frame = craft->GetFrame();
    Tick(wnd, 998);
    Tick(wnd, 1);
    EXPECT_EQ(craft->m_ptPos, before);
    EXPECT_EQ(craft->GetFrame(), frame);
}

TEST_F(SaverAnimationTest, TheTimerDrivesTheSceneUntilTheWindowIsGone) {
    CSaverWnd* wnd = CreateScene();
    CSprite* craft = wnd->m_sprites.GetSprite(0);
    craft->MoveTo(200, 200, FALSE);
    craft->SetVelocity(CSize(1, 0));
    test_support::RunFor(200);
    EXPECT_GT(craft->m_ptPos.x, 205) << "the timer did not run";
    ::DestroyWindow(wnd->m_hWnd);
    saver_test::DrainMessages();
    // No timer message for the gone window is left to arrive.
    EXPECT_TRUE(test_support::RunFor(50));
    EXPECT_EQ(g_pActiveSpriteWnd, nullptr);
}

// A palette change by this window itself is ignored; one by another window, or regaining the
// palette, repaints the whole window only when the realisation mapped entries anew.
// The messages are sent, and the repaint happens inside them, so nothing else (such as a timer
// tick) runs between the count before and after.
class SaverPaletteMessageTest : public SaverAnimationTest {
protected:
    void TearDown() override { gfx::Display::Reset(32); }

    // Realises a palette of other colours through a window context, displacing the scene's
    // entries in the system palette.
    static void RealiseForeignPalette(HWND hwnd) {
        std::vector<std::uint32_t> words(1 + 256);
        auto* lp = reinterpret_cast<LOGPALETTE*>(words.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        for (int i = 0; i < 256; ++i)
            lp->palPalEntry[i] = PALETTEENTRY{BYTE(255 - i), BYTE(i / 2), BYTE(i), PC_NOCOLLAPSE};
        HPALETTE pal = ::CreatePalette(lp);
        HDC hdc = ::GetDC(hwnd);
        HPALETTE old = ::SelectPalette(hdc, pal, FALSE);
        ::RealizePalette(hdc);
        ::SelectPalette(hdc, old, FALSE);
        ::ReleaseDC(hwnd, hdc);
        ::DeleteObject(pal);
    }
};

// Whether the whole window was repainted is seen through a marker drawn into the background
// surface: only a full composition carries it to the screen.
TEST_F(SaverPaletteMessageTest, RepaintsOnlyWhenTheRealisationChangedSomething) {
    gfx::Display::Reset(8);
    CSaverWnd* wnd = CreateScene();
    HWND other = reinterpret_cast<HWND>(0x1);
    auto markerShown = [&] {
        ::GdiFlush();
        return ShownAt(0, 0) == 0xFFFFFFu;
    };
    RealiseForeignPalette(wnd->m_hWnd);
    wnd->m_dcBack.SetPixel(0, 0, RGB(255, 255, 255));
    ASSERT_FALSE(markerShown());

    // Caused by this window: nothing.
    wnd->SendMessage(WM_PALETTECHANGED, WPARAM(wnd->m_hWnd), 0);
    EXPECT_FALSE(markerShown());

    // Caused by another window after the scene's entries were displaced: a full repaint.
    wnd->SendMessage(WM_PALETTECHANGED, WPARAM(other), 0);
    EXPECT_TRUE(markerShown());

    // Nothing displaced since: the realisation maps nothing and nothing is repainted.
    wnd->m_dcBack.SetPixel(0, 0, RGB(0, 0, 0));
    wnd->SendMessage(WM_QUERYNEWPALETTE, 0, 0);
    EXPECT_TRUE(markerShown()) << "the window was repainted although nothing changed";
}

TEST_F(SaverPaletteMessageTest, TrueColourDisplayNeverRepaints) {
    CSaverWnd* wnd = CreateScene();
    int before = screen.backend().presentCalls;
    wnd->SendMessage(WM_QUERYNEWPALETTE, 0, 0);
    wnd->SendMessage(WM_PALETTECHANGED, WPARAM(1), 0);
    EXPECT_EQ(screen.backend().presentCalls, before);
}

}  // namespace
