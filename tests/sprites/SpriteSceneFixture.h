// A sprite window on a fresh headless screen, with a patterned background and a frame sheet that
// share one colour table, for tests that check composed and presented pixels.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gfx/Display.h"
#include "gfx/MyBitmap256.h"
#include "platform/win/WinGdi.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWnd.h"
#include "tests/sprites/SpriteTestSheet.h"
#include "tests/support/TestSupport.h"

namespace sprite_test {

// Cells of cellW x cellH in a grid of cols x rows; frame k is filled with colours 20 + 10k to
// 22 + 10k and pierced by a diagonal pattern of transparent pixels. Pixels beyond the grid have
// colour 200, so that reading outside a cell shows.
inline std::function<std::uint8_t(int, int)> SheetPattern(int cellW, int cellH, int cols,
                                                          int rows) {
    return [=](int x, int y) -> std::uint8_t {
        if (x >= cellW * cols || y >= cellH * rows) return 200;
        const int frame = (y / cellH) * cols + x / cellW;
        const int lx = x % cellW, ly = y % cellH;
        if ((lx + 2 * ly) % 5 == 0) return kTransparent;
        return std::uint8_t(20 + 10 * frame + (lx + ly) % 3);
    };
}

inline std::uint8_t BackgroundPattern(int x, int y) {
    return std::uint8_t(120 + (x / 7 + y / 5) % 20);
}

class SpriteScene {
public:
    // Switches the display depth, creates a top-level sprite window of width x height at (0, 0),
    // loads the sheet (with a mask) and the background, and paints the background into the
    // background surface. The window's palette is the sheet's, as in the saver.
    SpriteScene(int depth, int width, int height, int sheetW, int sheetH, CSize grid)
        : m_width(width),
          m_height(height),
          m_sheetPixels(SheetPattern(sheetW / grid.cx, sheetH / grid.cy, grid.cx, grid.cy)) {
        gfx::Display::Reset(depth);
        m_screen = std::make_unique<test_support::HeadlessScreen>(640, 480);

        PackedDib sheet(sheetW, sheetH, m_sheetPixels);
        sheetBitmap.m_bMask = TRUE;
        EXPECT_TRUE(sheetBitmap.CreateFromDIB(sheet.info(), sheet.size()));
        sheetBitmap.m_grid = grid;
        PackedDib back(width, height, BackgroundPattern);
        EXPECT_TRUE(backBitmap.CreateFromDIB(back.info(), back.size()));

        wnd = new CSpriteWnd(FALSE);
        EXPECT_TRUE(
            wnd->CreateSpriteWnd(0, WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr));
        g_pActiveSpriteWnd = wnd;
        wnd->m_pPalette = sheetBitmap.m_pPalette;
        wnd->m_dcBack.SelectPalette(wnd->m_pPalette, FALSE);
        wnd->m_dcBack.RealizePalette();
        wnd->m_dcWork.SelectPalette(wnd->m_pPalette, FALSE);
        wnd->m_dcWork.RealizePalette();
        backBitmap.BltImage(&wnd->m_dcBack, 0, 0, width, height, 0, 0, SRCCOPY);
        test_support::PumpMessages();
        nativeId = m_screen->backend().WindowIds().back();
    }

    ~SpriteScene() {
        wnd->m_pPalette = nullptr;  // the sheet owns it
        wnd->DestroyWindow();
        delete wnd;
        m_screen.reset();
        gfx::Display::Reset(32);
    }

    // A sprite showing the sheet, appended to the window (which deletes it).
    CSprite* AddSprite(int x, int y, int frame, BOOL bMaskOnly = FALSE) {
        auto* sprite = new CSprite;
        sprite->SetBitmap(&sheetBitmap, bMaskOnly);
        sprite->SetFrame(frame, FALSE);
        sprite->MoveTo(x, y, FALSE);
        wnd->m_sprites.Add(sprite);
        return sprite;
    }

    Expected BackgroundOnly() const { return Expected(m_width, m_height, BackgroundPattern); }

    // Adds a sprite's expected pixels, limited to clip.
    void Expect(Expected& e, const CSprite& s, const RECT& clip, bool silhouette = false) const {
        const int cellX = (s.m_nFrame % s.m_sizeGrid.cx) * s.m_size.cx;
        const int cellY = (s.m_nFrame / s.m_sizeGrid.cx) * s.m_size.cy;
        e.Sprite(s.m_ptPos.x, s.m_ptPos.y, s.m_size.cx, s.m_size.cy, cellX, cellY, m_sheetPixels,
                 clip, silhouette);
    }

    std::uint32_t Shown(int x, int y) const {
        return m_screen->backend().ShownPixel(nativeId, x, y);
    }
    // What the program has drawn into the window, before the platform presents it.
    COLORREF Drawn(int x, int y) const {
        HDC dc = ::GetDC(wnd->m_hWnd);
        const COLORREF colour = ::GetPixel(dc, x, y);
        ::ReleaseDC(wnd->m_hWnd, dc);
        return colour;
    }

    // Counts the pixels whose shown colour differs from the expectation and reports the first.
    int ShownMismatches(const Expected& e) const {
        int bad = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (Shown(x, y) != e.Rgb(x, y) && bad++ == 0)
                    ADD_FAILURE() << "first mismatch at (" << x << ", " << y << "): shown "
                                  << std::hex << Shown(x, y) << ", expected " << e.Rgb(x, y);
        return bad;
    }

    // Composes and presents the whole window, as a paint does, and lets the platform present it.
    void PaintAll() {
        wnd->ComposeRect(nullptr);
        wnd->PresentRect(nullptr);
        test_support::PumpMessages();
    }

    backend::HeadlessBackend& backend() { return m_screen->backend(); }

    CMyBitmap256 sheetBitmap;
    CMyBitmap256 backBitmap;
    CSpriteWnd* wnd = nullptr;
    backend::NativeId nativeId = 0;

private:
    int m_width, m_height;
    std::function<std::uint8_t(int, int)> m_sheetPixels;
    std::unique_ptr<test_support::HeadlessScreen> m_screen;
};

}  // namespace sprite_test
