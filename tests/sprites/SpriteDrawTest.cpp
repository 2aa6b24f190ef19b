// CSprite::Draw on the surfaces of a sprite window: the source rectangle of the current frame,
// clipping, the two-surface path, the clip region left behind, and the border.
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/CPalette.h"
#include "platform/afx/CRgn.h"
#include "tests/sprites/SpriteSceneFixture.h"

namespace {

using sprite_test::Expected;
using sprite_test::SpriteScene;

constexpr int kW = 320, kH = 240;

// The colours of a surface, read through GetPixel, so that two drawing paths can be compared.
std::vector<COLORREF> Pixels(CDC& dc) {
    std::vector<COLORREF> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) out.push_back(dc.GetPixel(x, y));
    return out;
}

class SpriteDraw : public ::testing::TestWithParam<int> {
protected:
    // Frames of 100 x 60 in an 8 x 1 grid, as the craft sheets have.
    SpriteScene scene{GetParam(), kW, kH, 800, 60, CSize(8, 1)};

    // Copies the background to the work surface, draws one sprite there and presents it all.
    void DrawOnWork(CSprite& s, CDC* pSrcDC, const RECT& clip) {
        CDC& work = scene.wnd->m_dcWork;
        work.BitBlt(0, 0, kW, kH, &scene.wnd->m_dcBack, 0, 0, SRCCOPY);
        s.Draw(&work, pSrcDC, &clip);
        scene.wnd->PresentRect(nullptr);
        test_support::PumpMessages();
    }
};

TEST_P(SpriteDraw, PaintsThePartOfTheFrameCellUnderTheClip) {
    struct Case {
        const char* what;
        CPoint pos;
        int frame;
        CRect clip;
    };
    const Case cases[] = {
        // rc (150, 100, 200, 160): the 50 x 60 source at (350, 0) painted at (150, 100).
        {"clip cuts the left half", {100, 100}, 3, {150, 90, 400, 400}},
        {"whole frame", {20, 30}, 0, {0, 0, kW, kH}},
        {"last frame", {20, 30}, 7, {0, 0, kW, kH}},
        {"clip inside the frame", {40, 40}, 5, {70, 55, 90, 80}},
        {"sprite partly above and left of the window", {-30, -20}, 2, {-100, -100, kW, kH}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSprite s;
        s.SetBitmap(&scene.sheetBitmap, FALSE);
        s.SetFrame(c.frame, FALSE);
        s.MoveTo(c.pos, FALSE);
        DrawOnWork(s, nullptr, c.clip);
        Expected e = scene.BackgroundOnly();
        scene.Expect(e, s, c.clip);
        EXPECT_EQ(scene.ShownMismatches(e), 0);
    }
    scene.wnd->ClearDirtyRects();
}

TEST_P(SpriteDraw, HiddenBitmaplessOrOutsideSpritesPaintNothing) {
    CSprite hidden, bare, away;
    hidden.SetBitmap(&scene.sheetBitmap, FALSE);
    hidden.MoveTo(10, 10, FALSE);
    hidden.SetVisible(FALSE, FALSE);
    bare.SetRect(CRect(10, 10, 100, 100), FALSE);
    away.SetBitmap(&scene.sheetBitmap, FALSE);
    away.MoveTo(200, 150, FALSE);
    for (CSprite* s : {&hidden, &bare, &away}) DrawOnWork(*s, nullptr, CRect(0, 0, 150, 120));
    EXPECT_EQ(scene.ShownMismatches(scene.BackgroundOnly()), 0);
    scene.wnd->ClearDirtyRects();
}

TEST_P(SpriteDraw, SourceSurfaceOfNullSameOrOtherGivesTheSameComposition) {
    CSprite s;
    s.SetBitmap(&scene.sheetBitmap, FALSE);
    s.SetFrame(4, FALSE);
    s.MoveTo(60, 70, FALSE);
    const CRect clip(80, 0, 140, 110);
    CDC& work = scene.wnd->m_dcWork;

    work.BitBlt(0, 0, kW, kH, &scene.wnd->m_dcBack, 0, 0, SRCCOPY);
    s.Draw(&work, nullptr, &clip);
    const std::vector<COLORREF> viaNull = Pixels(work);

    work.BitBlt(0, 0, kW, kH, &scene.wnd->m_dcBack, 0, 0, SRCCOPY);
    s.Draw(&work, &work, &clip);
    EXPECT_EQ(Pixels(work), viaNull);

    // Two surfaces: the background comes from m_dcBack; only rc of the target changes.
    work.PatBlt(0, 0, kW, kH, BLACKNESS);
    s.Draw(&work, &scene.wnd->m_dcBack, &clip);
    const COLORREF black = work.GetPixel(0, 0);
    const std::vector<COLORREF> twoSurfaces = Pixels(work);
    const CRect rc(80, 70, 140, 110);
    int bad = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::size_t i = std::size_t(y) * kW + x;
            const COLORREF want = rc.PtInRect(CPoint(x, y)) ? viaNull[i] : black;
            if (twoSurfaces[i] != want) ++bad;
        }
    EXPECT_EQ(bad, 0);
    scene.wnd->ClearDirtyRects();
}

TEST_P(SpriteDraw, LeavesNoClipRegionBehind) {
    CSprite s;
    s.SetBitmap(&scene.sheetBitmap, FALSE);
    s.MoveTo(10, 10, FALSE);
    CDC& work = scene.wnd->m_dcWork;
    CRgn small;
    small.CreateRectRgn(0, 0, 5, 5);
    work.SelectClipRgn(&small);
    CRect box;
    work.GetClipBox(&box);
    ASSERT_EQ(box, CRect(0, 0, 5, 5));

    s.Draw(&work, &work, CRect(20, 20, 60, 50));
    work.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, kW, kH));
    // Drawing after it reaches the whole surface again.
    work.PatBlt(0, 0, kW, kH, WHITENESS);
    EXPECT_EQ(work.GetPixel(kW - 1, kH - 1), work.GetPixel(0, 0));
    scene.wnd->ClearDirtyRects();
}

TEST_P(SpriteDraw, BorderLiesUnderTheFrameInFiveRings) {
    // The frame shows only where it is transparent: clear the sheet's cell to see the rings.
    CSprite ghost;
    sprite_test::PackedDib clear(100, 60, [](int, int) { return sprite_test::kTransparent; });
    CMyBitmap256 clearSheet;
    clearSheet.m_bMask = TRUE;
    ASSERT_TRUE(clearSheet.CreateFromDIB(clear.info(), clear.size()));
    ghost.SetBitmap(&clearSheet, FALSE);
    ghost.MoveTo(50, 40, FALSE);
    ghost.m_bBorder = TRUE;
    ghost.m_nBorderInset = 2;
    ghost.m_crBorderInner = RGB(255, 0, 0);
    ghost.m_crBorderMiddle = RGB(0, 0, 255);
    DrawOnWork(ghost, nullptr, CRect(0, 0, kW, kH));
    // Along the left side, inwards from the inset edge at x = 52: outer, middle, inner, middle,
    // outer; then the background. The outer colour is the window palette's entry nearest to
    // (255, 251, 247): the picture's white at 32 bits, the system's cream (255, 251, 240) at 8.
    PALETTEENTRY nearest{};
    CPalette* palette = scene.wnd->m_pPalette;
    palette->GetPaletteEntries(palette->GetNearestPaletteIndex(RGB(255, 251, 247)), 1, &nearest);
    const std::uint32_t outer =
        (std::uint32_t(nearest.peRed) << 16) | (nearest.peGreen << 8) | nearest.peBlue;
    EXPECT_EQ(outer, GetParam() == 8 ? 0xFFFBF0u : 0xFFFFFFu);
    const std::uint32_t row[] = {outer, 0x0000FF, 0xFF0000, 0x0000FF, outer};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(scene.Shown(52 + i, 70), row[i]) << i;
    EXPECT_EQ(scene.Shown(51, 70), scene.BackgroundOnly().Rgb(51, 70));
    EXPECT_EQ(scene.Shown(57, 70), scene.BackgroundOnly().Rgb(57, 70));

    // With the border off, nothing of it shows.
    ghost.m_bBorder = FALSE;
    DrawOnWork(ghost, nullptr, CRect(0, 0, kW, kH));
    EXPECT_EQ(scene.ShownMismatches(scene.BackgroundOnly()), 0);
    scene.wnd->ClearDirtyRects();
}

INSTANTIATE_TEST_SUITE_P(Depths, SpriteDraw, ::testing::Values(8, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Depth" + std::to_string(info.param);
                         });

}  // namespace
