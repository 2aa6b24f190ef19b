// The trackbar: a position kept inside the range, line and page steps from the keyboard, paging
// and dragging with the mouse, WM_HSCROLL to the parent, ticks, and a disabled trackbar.
#include <gtest/gtest.h>

#include "tests/platform/win/controls/ControlTestFixture.h"

namespace {

using control_test::ControlTest;
using control_test::Received;

// A 200 x 32 trackbar's thumb centre runs from x 13 to x 186.
constexpr int kTravelLeft = 13;
constexpr int kTravelRight = 186;

class ControlTrackbar : public ControlTest {
protected:
    HWND MakeStars(LONG position = 500) {
        HWND bar = Child(TRACKBAR_CLASS, "", TBS_AUTOTICKS | WS_TABSTOP, 10, 10, 200, 32, 1014);
        SendMessage(bar, TBM_SETRANGEMIN, FALSE, 0);
        SendMessage(bar, TBM_SETRANGEMAX, FALSE, 1000);
        SendMessage(bar, TBM_SETTICFREQ, 100, 0);
        SendMessage(bar, TBM_SETLINESIZE, 0, 50);
        SendMessage(bar, TBM_SETPAGESIZE, 0, 100);
        SendMessage(bar, TBM_SETPOS, TRUE, position);
        return bar;
    }
    static LONG Pos(HWND bar) { return LONG(SendMessage(bar, TBM_GETPOS, 0, 0)); }
    // The WM_HSCROLL codes received, and checks that each names the trackbar.
    std::vector<WORD> Codes(HWND bar) {
        std::vector<WORD> codes;
        for (const auto& r : Received()) {
            if (r.message != WM_HSCROLL) continue;
            EXPECT_EQ(r.from, bar);
            codes.push_back(r.id);
        }
        return codes;
    }
    int TickColumns(HWND bar) {
        int columns = 0;
        for (int x = 0; x < 200; ++x) columns += Shown(bar, x, 25) == control_test::kBlack ? 1 : 0;
        return columns;
    }
};

TEST_F(ControlTrackbar, ThePositionStaysInsideTheRange) {
    HWND bar = MakeStars();
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMAX, 0, 0), 1000);
    struct Case {
        LONG set, expected;
    };
    for (Case c : {Case{5000, 1000}, Case{-3, 0}, Case{1000, 1000}, Case{0, 0}, Case{250, 250}}) {
        SendMessage(bar, TBM_SETPOS, TRUE, c.set);
        EXPECT_EQ(Pos(bar), c.expected) << c.set;
    }
    SendMessage(bar, TBM_SETRANGEMAX, TRUE, 200);
    EXPECT_EQ(Pos(bar), 200) << "a narrower range pulls the position in";
    SendMessage(bar, TBM_SETRANGEMIN, TRUE, 300);
    EXPECT_EQ(Pos(bar), 300) << "an empty range holds its minimum";
    EXPECT_TRUE(Received().empty()) << "messages from the program notify nothing";
    EXPECT_EQ(SendMessage(bar, TBM_SETLINESIZE, 0, 7), 50) << "the previous line size";
    EXPECT_EQ(SendMessage(bar, TBM_SETPAGESIZE, 0, 9), 100) << "the previous page size";
    EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ControlTrackbar, KeysStepByLineAndPageClampedAndNotify) {
    HWND bar = MakeStars();
    struct Case {
        UINT key;
        LONG expected;
        WORD code;
    };
    const Case cases[] = {
        {VK_RIGHT, 550, TB_LINEDOWN}, {VK_LEFT, 500, TB_LINEUP},     {VK_UP, 450, TB_LINEUP},
        {VK_DOWN, 500, TB_LINEDOWN},  {VK_NEXT, 600, TB_PAGEDOWN},   {VK_PRIOR, 500, TB_PAGEUP},
        {VK_END, 1000, TB_BOTTOM},    {VK_RIGHT, 1000, TB_LINEDOWN}, {VK_NEXT, 1000, TB_PAGEDOWN},
        {VK_HOME, 0, TB_TOP},         {VK_LEFT, 0, TB_LINEUP},       {VK_PRIOR, 0, TB_PAGEUP},
    };
    for (const Case& c : cases) {
        Received().clear();
        Key(bar, c.key);
        EXPECT_EQ(Pos(bar), c.expected) << "key " << c.key;
        EXPECT_EQ(Codes(bar), (std::vector<WORD>{c.code, TB_ENDTRACK})) << "key " << c.key;
    }
    // Through the backend, as typed.
    SetFocus(bar);
    Received().clear();
    PushKey(VK_NEXT);
    PushKey(VK_RIGHT);
    test_support::PumpMessages();
    EXPECT_EQ(Pos(bar), 150);
    EXPECT_EQ(Codes(bar), (std::vector<WORD>{TB_PAGEDOWN, TB_ENDTRACK, TB_LINEDOWN, TB_ENDTRACK}));
}

TEST_F(ControlTrackbar, ClicksBesideTheThumbPageAndDraggingTracks) {
    HWND bar = MakeStars();
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(180, 10));
    SendMessage(bar, WM_LBUTTONUP, 0, At(180, 10));
    EXPECT_EQ(Pos(bar), 600);
    EXPECT_EQ(GetFocus(), bar);
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 10));
    SendMessage(bar, WM_LBUTTONUP, 0, At(20, 10));
    EXPECT_EQ(Pos(bar), 500);
    EXPECT_EQ(Codes(bar), (std::vector<WORD>{TB_PAGEDOWN, TB_ENDTRACK, TB_PAGEUP, TB_ENDTRACK}));

    // The thumb's centre is at x 99 for 500; grab it 2 pixels right of centre and drag.
    Received().clear();
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(101, 10));
    EXPECT_EQ(Pos(bar), 500) << "grabbing does not move it";
    SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, At(kTravelRight + 2, 10));
    EXPECT_EQ(Pos(bar), 1000);
    SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, At(kTravelLeft + 2, 40));
    EXPECT_EQ(Pos(bar), 0) << "the pointer may leave the control while dragging";
    SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, At(-50, 10));
    SendMessage(bar, WM_LBUTTONUP, 0, At(-50, 10));
    EXPECT_EQ(Pos(bar), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(Codes(bar),
              (std::vector<WORD>{TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
    EXPECT_EQ(Received()[0].code, 1000) << "thumb codes carry the position";
    EXPECT_EQ(Received()[1].code, 0);
}

TEST_F(ControlTrackbar, DragThroughTheBackendMovesTheDrawnThumb) {
    HWND bar = MakeStars(0);
    EXPECT_EQ(Shown(bar, kTravelLeft - 5, 2), control_test::kWhite) << "the thumb's lit corner";
    // The bar sits at (10, 10) in the parent.
    PushButton(backend::EventType::ButtonDown, 10 + kTravelLeft, 20);
    test_support::PumpMessages();
    backend::Event move;
    move.type = backend::EventType::MouseMove;
    move.window = m_native;
    move.x = move.rootX = 10 + (kTravelLeft + kTravelRight) / 2;
    move.y = move.rootY = 20;
    m_screen.backend().PushEvent(move);
    PushButton(backend::EventType::ButtonUp, move.x, 20);
    test_support::PumpMessages();
    EXPECT_NEAR(Pos(bar), 500, 6);
    EXPECT_EQ(Shown(bar, kTravelLeft - 5, 2), control_test::kFace)
        << "the thumb left its old place";
    int centre = kTravelLeft + (kTravelRight - kTravelLeft) * Pos(bar) / 1000;
    EXPECT_EQ(Shown(bar, centre - 5, 2), control_test::kWhite);
    EXPECT_EQ(Shown(bar, centre + 5, 10), control_test::kBlack) << "dark right edge";
}

TEST_F(ControlTrackbar, TicksMarkEveryIntervalAndBothEnds) {
    HWND bar = MakeStars();
    EXPECT_EQ(TickColumns(bar), 11);
    SendMessage(bar, TBM_SETTICFREQ, 300, 0);
    EXPECT_EQ(TickColumns(bar), 5) << "0, 300, 600, 900 and the end at 1000";
    SendMessage(bar, TBM_SETTICFREQ, 0, 0);
    EXPECT_EQ(TickColumns(bar), 2) << "no interval: only the ends";
    SendMessage(bar, TBM_SETTICFREQ, 1, 0);
    EXPECT_EQ(TickColumns(bar), 2) << "ticks closer than a pixel are left out";
    SendMessage(bar, TBM_SETRANGEMAX, TRUE, 0x7FFFFFFF);
    SendMessage(bar, TBM_SETRANGEMIN, TRUE, -0x7FFFFFFF - 1);
    SendMessage(bar, TBM_SETPOS, TRUE, 0);
    EXPECT_EQ(TickColumns(bar), 2) << "the widest range draws without overflow";
    EXPECT_EQ(Shown(bar, (kTravelLeft + kTravelRight) / 2 - 5, 2), control_test::kWhite)
        << "centred thumb";
}

TEST_F(ControlTrackbar, DisabledTrackbarIgnoresInputAndGreysTheThumb) {
    HWND bar = MakeStars();
    EnableWindow(bar, FALSE);
    Key(bar, VK_RIGHT);
    Key(bar, VK_END);
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(180, 10));
    SendMessage(bar, WM_LBUTTONUP, 0, At(180, 10));
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(99, 10));
    SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, At(150, 10));
    SendMessage(bar, WM_LBUTTONUP, 0, At(150, 10));
    EXPECT_EQ(Pos(bar), 500);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(GetCapture(), nullptr);
    SendMessage(bar, TBM_SETPOS, TRUE, 700);
    EXPECT_EQ(Pos(bar), 700) << "the program still sets it";
    // The thumb's inside is dithered instead of plain face.
    int centre = kTravelLeft + (kTravelRight - kTravelLeft) * 700 / 1000;
    EXPECT_NE(Shown(bar, centre, 6), Shown(bar, centre + 1, 6));
    EnableWindow(bar, TRUE);
    EXPECT_EQ(Shown(bar, centre, 6), control_test::kFace);
    EXPECT_EQ(Shown(bar, centre + 1, 6), control_test::kFace);
}

}  // namespace
