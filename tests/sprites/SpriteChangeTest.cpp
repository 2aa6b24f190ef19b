// The sprite's state and its change reporting: what each operation queues on the active sprite
// window, and what it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/MyBitmap256.h"
#include "platform/afx/AfxMessageBox.h"
#include "platform/afx/CDC.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWnd.h"
#include "tests/sprites/SpriteTestSheet.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<CRect> Queue(const CSpriteWnd& wnd) {
    std::vector<CRect> rects;
    POSITION pos = wnd.m_dirtyList.GetHeadPosition();
    while (pos) rects.emplace_back(*static_cast<const RECT*>(wnd.m_dirtyList.GetNext(pos)));
    return rects;
}

std::string Str(const std::vector<CRect>& rects) {
    std::ostringstream s;
    for (const CRect& r : rects)
        s << '(' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
    return s.str();
}

// A sheet of the given size and grid that is never drawn: SetBitmap reads only its geometry.
struct Sheet {
    Sheet(int w, int h, int cols, int rows) {
        bitmap.m_size = CSize(w, h);
        bitmap.m_grid = CSize(cols, rows);
    }
    CMyBitmap256 bitmap;
};

// An uncreated sprite window is the active one, so that every report lands in a queue that the
// test can read; flushing is tested with a real window elsewhere.
class SpriteChange : public ::testing::Test {
protected:
    void SetUp() override { g_pActiveSpriteWnd = &wnd; }
    void TearDown() override { g_pActiveSpriteWnd = nullptr; }
    std::string Queued() { return Str(Queue(wnd)); }

    CSpriteWnd wnd{FALSE};
};

TEST_F(SpriteChange, NewSpriteStateAndSequenceNumbersAcrossWindows) {
    const int first = g_nNextSpriteID;
    CSpriteWnd other(FALSE);
    auto* a = new CSprite;
    auto* b = new CSprite;
    wnd.m_sprites.Add(a);
    other.m_sprites.Add(b);
    CSprite c;
    EXPECT_EQ(a->m_nID, first);
    EXPECT_EQ(b->m_nID, first + 1);
    EXPECT_EQ(c.m_nID, first + 2);
    EXPECT_EQ(g_nNextSpriteID, first + 3);

    EXPECT_TRUE(c.IsVisible());
    EXPECT_TRUE(c.IsForward());
    EXPECT_FALSE(c.GetGlideToggle());
    EXPECT_EQ(c.GetTag(), 0);
    EXPECT_EQ(c.GetUserData(), 0);
    EXPECT_EQ(c.GetBitmap(), nullptr);
    EXPECT_EQ(c.m_rect, CRect(0, 0, 0, 0));
    EXPECT_FALSE(c.m_bActive);
    EXPECT_FALSE(c.m_bBorder);
    EXPECT_EQ(c.m_nBorderWidth, 1);
    // Owner data is stored without a report.
    c.SetTag(7);
    c.SetUserData(-3);
    c.SetVelocity(CSize(2, -1));
    c.SetForward(FALSE);
    c.SetDestination(4, 5);
    EXPECT_EQ(c.GetTag(), 7);
    EXPECT_EQ(c.GetUserData(), -3);
    EXPECT_EQ(c.GetVelocity(), CSize(2, -1));
    EXPECT_FALSE(c.IsForward());
    EXPECT_EQ(c.GetDestination(), CPoint(4, 5));
    EXPECT_EQ(Queued(), "");
}

TEST_F(SpriteChange, SetBitmapDerivesFramesSizeAndRectangle) {
    struct Case {
        int w, h, cols, rows;
        int frames, cx, cy;
    };
    const Case cases[] = {
        {800, 60, 8, 1, 8, 100, 60}, {960, 40, 8, 1, 8, 120, 40},
        {805, 60, 8, 1, 8, 100, 60},  // the remainder belongs to no frame
        {90, 41, 3, 2, 6, 30, 20},   {30, 20, 1, 1, 1, 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Sheet sheet(c.w, c.h, c.cols, c.rows);
        CSprite s;
        s.MoveTo(10, 20, FALSE);
        s.SetFrame(0, FALSE);  // refused: no frames before a bitmap
        wnd.ClearDirtyRects();
        EXPECT_TRUE(s.SetBitmap(&sheet.bitmap, TRUE));
        EXPECT_EQ(s.GetFrameCount(), c.frames);
        EXPECT_EQ(s.GetFrame(), 0);
        EXPECT_EQ(s.m_size, CSize(c.cx, c.cy));
        EXPECT_EQ(s.m_rect, CRect(10, 20, 10 + c.cx, 20 + c.cy));
        EXPECT_EQ(s.m_ptPos, CPoint(10, 20));
        EXPECT_EQ(s.m_sizeBitmap, CSize(c.w, c.h));
        EXPECT_EQ(s.m_sizeGrid, CSize(c.cols, c.rows));
        EXPECT_TRUE(s.m_bMaskOnly);
        EXPECT_FALSE(s.m_bOwnsBitmap);
        // The empty old rectangle is not (0,0,0,0), so it is queued; it shares no pixel with
        // the new one.
        EXPECT_EQ(Queue(wnd),
                  (std::vector<CRect>{CRect(10, 20, 10 + c.cx, 20 + c.cy), CRect(10, 20, 10, 20)}));
        wnd.ClearDirtyRects();
    }
}

// A grid without columns or rows has no frames, as CMyBitmap256 has it: the sprite takes no size,
// steps no frame, hits nothing and draws nothing, even when it is given a size afterwards. (A
// division by the grid here used to end the program with SIGFPE.)
TEST_F(SpriteChange, AGridWithoutColumnsOrRowsHasNoFrames) {
    const CSize grids[] = {{0, 1}, {1, 0}, {0, 0}, {-2, -3}};
    for (const CSize& grid : grids) {
        SCOPED_TRACE(std::to_string(grid.cx) + "x" + std::to_string(grid.cy));
        Sheet sheet(90, 40, grid.cx, grid.cy);
        CSprite s;
        s.MoveTo(10, 20, FALSE);
        EXPECT_TRUE(s.SetBitmap(&sheet.bitmap, FALSE));
        EXPECT_EQ(s.GetFrameCount(), 0);
        EXPECT_EQ(s.m_size, CSize(0, 0));
        s.NextFrame(FALSE);
        s.SetForward(FALSE);
        s.NextFrame(FALSE);
        EXPECT_EQ(s.GetFrame(), 0);

        s.SetSize(CSize(30, 20), FALSE);
        EXPECT_FALSE(s.HitTest(CPoint(15, 25), TRUE));
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        const RECT clip{0, 0, 100, 100};
        s.Draw(&dc, &dc, &clip);
        s.Draw(&dc, nullptr, &clip);
        wnd.ClearDirtyRects();
    }
}

TEST_F(SpriteChange, SecondOrNullBitmapIsRefusedAndChangesNothing) {
    Sheet first(800, 60, 8, 1), second(300, 30, 3, 1);
    CSprite s;
    EXPECT_FALSE(s.SetBitmap(nullptr, FALSE));
    EXPECT_EQ(s.GetBitmap(), nullptr);
    ASSERT_TRUE(s.SetBitmap(&first.bitmap, FALSE));
    s.SetFrame(5, FALSE);
    s.MoveTo(3, 4, FALSE);
    wnd.ClearDirtyRects();
    EXPECT_FALSE(s.SetBitmap(&second.bitmap, TRUE));
    EXPECT_FALSE(s.SetBitmap(&first.bitmap, FALSE));
    EXPECT_EQ(s.GetBitmap(), &first.bitmap);
    EXPECT_EQ(s.GetFrame(), 5);
    EXPECT_EQ(s.GetFrameCount(), 8);
    EXPECT_EQ(s.m_size, CSize(100, 60));
    EXPECT_EQ(s.m_rect, CRect(3, 4, 103, 64));
    EXPECT_FALSE(s.m_bMaskOnly);
    EXPECT_EQ(Queued(), "");
}

TEST_F(SpriteChange, GeometryOperationsReportOldThenNewUnlessNothingChanges) {
    Sheet sheet(800, 60, 8, 1);
    CSprite s;
    s.SetBitmap(&sheet.bitmap, FALSE);
    wnd.ClearDirtyRects();

    // Equal values report nothing and do not flush, whatever bFlush says: a rectangle queued
    // earlier by another sprite stays queued.
    CSpriteWnd::AddDirtyRect(CRect(500, 500, 510, 510));
    s.MoveTo(0, 0, TRUE);
    s.MoveTo(CPoint(0, 0), TRUE);
    s.SetSize(100, 60, TRUE);
    s.SetRect(CRect(0, 0, 100, 60), TRUE);
    EXPECT_EQ(Queued(), "(500,500,510,510)");
    wnd.ClearDirtyRects();

    struct Step {
        const char* what;
        std::function<void()> change;
        CRect rect;
        const char* queued;
    };
    const Step steps[] = {
        {"small move merges into the old rectangle", [&] { s.MoveTo(5, 0, FALSE); },
         CRect(5, 0, 105, 60), "(0,0,105,60)"},
        {"far move queues both", [&] { s.MoveTo(CPoint(300, 200), FALSE); },
         CRect(300, 200, 400, 260), "(300,200,400,260)(5,0,105,60)"},
        {"resize keeps the corner", [&] { s.SetSize(CSize(10, 20), FALSE); },
         CRect(300, 200, 310, 220), "(300,200,400,260)"},
        {"rect from point and size", [&] { s.SetRect(CPoint(5, 6), CSize(10, 20), FALSE); },
         CRect(5, 6, 15, 26), "(5,6,15,26)(300,200,310,220)"},
        {"rect from coordinates", [&] { s.SetRect(5, 6, 15, 27, FALSE); }, CRect(5, 6, 15, 27),
         "(5,6,15,27)"},
        {"rect from a rectangle", [&] { s.SetRect(CRect(-20, -30, 0, 0), FALSE); },
         CRect(-20, -30, 0, 0), "(-20,-30,0,0)(5,6,15,27)"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(s.m_rect, step.rect);
        EXPECT_EQ(s.m_ptPos, step.rect.TopLeft());
        EXPECT_EQ(s.m_size, step.rect.Size());
        EXPECT_EQ(Queued(), step.queued);
        wnd.ClearDirtyRects();
    }
}

TEST_F(SpriteChange, FrameSelectionReportsInRangeAndIgnoresOutOfRange) {
    Sheet sheet(800, 60, 8, 1);
    CSprite s;
    s.SetBitmap(&sheet.bitmap, FALSE);
    s.MoveTo(10, 10, FALSE);
    wnd.ClearDirtyRects();

    for (int bad : {-1, 8, 100}) {
        s.SetFrame(bad, TRUE);
        EXPECT_EQ(s.GetFrame(), 0) << bad;
    }
    EXPECT_EQ(Queued(), "");

    s.SetFrame(s.GetFrame(), FALSE);  // the same frame is reported again
    EXPECT_EQ(Queued(), "(10,10,110,70)");
    s.SetFrame(7, FALSE);
    EXPECT_EQ(s.GetFrame(), 7);
    EXPECT_EQ(Queue(wnd).size(), 1u);  // merged into the head
}

TEST_F(SpriteChange, NextFrameWrapsInBothDirections) {
    Sheet sheet(800, 60, 8, 1);
    CSprite s;
    s.SetBitmap(&sheet.bitmap, FALSE);
    struct Case {
        BOOL forward;
        int from, to;
    };
    const Case cases[] = {{TRUE, 0, 1},  {TRUE, 6, 7},  {TRUE, 7, 0},
                          {FALSE, 7, 6}, {FALSE, 1, 0}, {FALSE, 0, 7}};
    for (const Case& c : cases) {
        s.SetForward(c.forward);
        s.SetFrame(c.from, FALSE);
        wnd.ClearDirtyRects();
        s.NextFrame(FALSE);
        EXPECT_EQ(s.GetFrame(), c.to) << "forward " << c.forward << " from " << c.from;
        EXPECT_EQ(Queued(), "(0,0,100,60)");
    }
    wnd.ClearDirtyRects();

    // A single frame stays on frame 0 but is still reported each time.
    Sheet single(30, 20, 1, 1);
    CSprite one;
    one.SetBitmap(&single.bitmap, FALSE);
    one.MoveTo(100, 0, FALSE);
    wnd.ClearDirtyRects();
    for (BOOL forward : {TRUE, FALSE}) {
        one.SetForward(forward);
        one.NextFrame(FALSE);
        EXPECT_EQ(one.GetFrame(), 0);
    }
    EXPECT_EQ(Queued(), "(100,0,130,20)");
    wnd.ClearDirtyRects();

    // Without a bitmap there are no frames: nothing is selected or reported.
    CSprite bare;
    bare.NextFrame(FALSE);
    bare.SetForward(FALSE);
    bare.NextFrame(FALSE);
    EXPECT_EQ(bare.GetFrame(), 0);
    EXPECT_EQ(Queued(), "");
}

TEST_F(SpriteChange, SetVisibleAlwaysReports) {
    Sheet sheet(800, 60, 8, 1);
    CSprite s;
    s.SetBitmap(&sheet.bitmap, FALSE);
    s.MoveTo(200, 0, FALSE);
    wnd.ClearDirtyRects();
    s.SetVisible(FALSE, FALSE);
    EXPECT_FALSE(s.IsVisible());
    CSpriteWnd::AddDirtyRect(CRect(0, 300, 1, 301));  // so that the next report makes an entry
    s.SetVisible(FALSE, FALSE);
    EXPECT_FALSE(s.IsVisible());
    EXPECT_EQ(Queued(), "(200,0,300,60)(0,300,1,301)(200,0,300,60)");
}

TEST_F(SpriteChange, WithoutActiveWindowChangesAreQueuedNowhere) {
    g_pActiveSpriteWnd = nullptr;
    Sheet sheet(800, 60, 8, 1);
    CSprite s;
    s.SetBitmap(&sheet.bitmap, FALSE);
    s.MoveTo(5, 5, TRUE);
    s.SetFrame(3, TRUE);
    s.SetVisible(FALSE, TRUE);
    CSpriteWnd::FlushDirtyRects();
    EXPECT_EQ(s.m_rect, CRect(5, 5, 105, 65));
    EXPECT_EQ(s.GetFrame(), 3);
    EXPECT_EQ(Queued(), "");
}

TEST_F(SpriteChange, HitTestsNeedForceUntilActiveAndUseTheFrameCell) {
    // A 4x1 sheet of 10x6 frames in which pixel column 0 of each frame is transparent.
    const auto pixels = [](int x, int) -> std::uint8_t {
        return x % 10 == 0 ? sprite_test::kTransparent : 50;
    };
    sprite_test::PackedDib dib(40, 6, pixels);
    test_support::HeadlessScreen screen;
    CMyBitmap256 bitmap;
    bitmap.m_bMask = TRUE;
    ASSERT_TRUE(bitmap.CreateFromDIB(dib.info(), dib.size()));
    bitmap.m_grid = CSize(4, 1);
    CSprite s;
    s.SetBitmap(&bitmap, FALSE);
    s.MoveTo(100, 50, FALSE);
    s.SetFrame(2, FALSE);

    EXPECT_FALSE(s.PtInSprite(CPoint(100, 50), FALSE));
    EXPECT_FALSE(s.HitTest(CPoint(101, 50), FALSE));
    EXPECT_TRUE(s.PtInSprite(CPoint(100, 50), TRUE));
    EXPECT_FALSE(s.PtInSprite(CPoint(110, 56), TRUE));
    EXPECT_TRUE(s.PtInSprite(CPoint(109, 55), TRUE));
    EXPECT_FALSE(s.HitTest(CPoint(100, 50), TRUE));  // transparent column of frame 2
    EXPECT_TRUE(s.HitTest(CPoint(101, 50), TRUE));
    EXPECT_FALSE(s.HitTest(CPoint(110, 50), TRUE));  // outside the rectangle
    s.m_bActive = TRUE;
    EXPECT_TRUE(s.HitTest(CPoint(101, 50), FALSE));
    s.SetVisible(FALSE, FALSE);
    EXPECT_FALSE(s.PtInSprite(CPoint(101, 50), FALSE));
    EXPECT_FALSE(s.HitTest(CPoint(101, 50), FALSE));

    CSprite bare;
    EXPECT_FALSE(bare.HitTest(CPoint(0, 0), TRUE));
}

std::vector<std::string> g_messages;
int RecordMessage(const char* text, UINT) {
    g_messages.emplace_back(text);
    return IDOK;
}

TEST_F(SpriteChange, LoadBitmapFileOwnsItsSheetEvenWhenTheFileIsMissing) {
    test_support::HeadlessScreen screen;
    sprite_test::PackedDib dib(80, 10,
                               [](int x, int y) { return std::uint8_t(x == y ? 255 : 30); });
    const std::string path = ::testing::TempDir() + "sprite_sheet.bmp";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        unsigned char fileHeader[14] = {'B', 'M'};
        std::fwrite(fileHeader, 1, sizeof fileHeader, f);
        std::fwrite(dib.info(), 1, dib.size(), f);
        std::fclose(f);
    }
    CSprite s;
    ASSERT_TRUE(s.LoadBitmapFile(path.c_str(), CSize(4, 1), FALSE));
    ASSERT_NE(s.GetBitmap(), nullptr);
    EXPECT_TRUE(s.m_bOwnsBitmap);
    EXPECT_TRUE(s.GetBitmap()->m_bLoaded);
    EXPECT_EQ(s.GetFrameCount(), 4);
    EXPECT_EQ(s.m_size, CSize(20, 10));
    EXPECT_TRUE(s.HitTest(CPoint(1, 0), TRUE));   // loaded with a mask
    EXPECT_FALSE(s.HitTest(CPoint(0, 0), TRUE));  // pixel value 255
    // A sprite that has a bitmap keeps it.
    CMyBitmap256* kept = s.GetBitmap();
    EXPECT_FALSE(s.LoadBitmapFile(path.c_str(), CSize(1, 1), FALSE));
    EXPECT_EQ(s.GetBitmap(), kept);
    std::remove(path.c_str());

    g_messages.clear();
    AfxSetMessageBoxHook(RecordMessage);
    CSprite missing;
    const std::string nowhere = ::testing::TempDir() + "no_such_sheet.bmp";
    EXPECT_TRUE(missing.LoadBitmapFile(nowhere.c_str(), CSize(8, 1), FALSE));
    AfxSetMessageBoxHook(nullptr);
    EXPECT_EQ(g_messages, std::vector<std::string>{"Cannot open Bitmap -" + nowhere});
    ASSERT_NE(missing.GetBitmap(), nullptr);
    EXPECT_TRUE(missing.m_bOwnsBitmap);
    EXPECT_FALSE(missing.GetBitmap()->m_bLoaded);
    EXPECT_EQ(missing.GetFrameCount(), 8);
    EXPECT_EQ(missing.m_size, CSize(0, 0));
}

}  // namespace
