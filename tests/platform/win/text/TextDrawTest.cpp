// Text output into memory and window device contexts at both display depths: where the pixels
// go, background modes, clipping, DrawText's placement, mnemonic underlines and DT_CALCRECT.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gfx/Display.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/text/FontFace.h"
#include "platform/win/text/FontObject.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kFace = RGB(192, 192, 192);

HFONT DialogFont() {
    return CreateFont(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    bool empty() const { return right <= left; }
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
};

// A memory bitmap in the display's format, filled with one colour, with the dialog font selected.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
        HDC screen = GetDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        m_dc = CreateCompatibleDC(nullptr);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        m_font = DialogFont();
        m_oldFont = SelectObject(m_dc, m_font);
        Fill(fill);
    }
    ~Canvas() {
        SelectObject(m_dc, m_oldBitmap);
        if (m_oldFont) SelectObject(m_dc, m_oldFont);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
        DeleteObject(m_font);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void Fill(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, m_width, m_height};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
        m_background = GetPixel(m_dc, 0, 0);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
    // The bounds of every pixel that differs from the fill colour.
    Box Changed() const {
        Box b;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (At(x, y) != m_background) b.Add(x, y);
        return b;
    }
    int Count(COLORREF colour, int left = 0, int top = 0, int right = -1, int bottom = -1) const {
        int n = 0;
        for (int y = top; y < (bottom < 0 ? m_height : bottom); ++y)
            for (int x = left; x < (right < 0 ? m_width : right); ++x) n += At(x, y) == colour;
        return n;
    }
    // How the pixels in a rectangle that differ from the colour under the text (the fill colour
    // unless told) stand to the text colour `text`. Each must be a blend of the two: so far from
    // the colour under it towards the text colour in
    // every channel (its coverage). Fonts and rasterizers differ in how many pixels they cover
    // fully (hinted stems or stems that straddle two pixels), not in the ink a text puts down.
    struct Ink {
        double total = 0;      // the coverage of every changed pixel, summed
        double strongest = 0;  // the highest coverage of any pixel
        int partial = 0;       // pixels between the fill and the text colour
        int offColour = 0;     // changed pixels that are no blend of the two colours
    };
    Ink InkOf(COLORREF text) const { return InkOf(text, m_background, {0, 0, m_width, m_height}); }
    Ink InkOf(COLORREF text, COLORREF under, const RECT& area) const {
        const int from[3] = {GetRValue(under), GetGValue(under), GetBValue(under)};
        const int to[3] = {GetRValue(text), GetGValue(text), GetBValue(text)};
        Ink ink;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF c = At(x, y);
                if (c == under) continue;
                const int got[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                double low = 1, high = 0;
                bool fits = true;
                for (int i = 0; i < 3; ++i) {
                    const int span = to[i] - from[i];
                    if (std::abs(span) < 32) {
                        fits = fits && std::abs(got[i] - from[i]) <= 8;
                        continue;
                    }
                    const double share = double(got[i] - from[i]) / span;
                    low = std::min(low, share);
                    high = std::max(high, share);
                }
                const double coverage = std::clamp((low + high) / 2, 0.0, 1.0);
                if (!fits || low < -0.05 || high > 1.05 || high - low > 0.1) ++ink.offColour;
                ink.total += coverage;
                ink.strongest = std::max(ink.strongest, coverage);
                ink.partial += c != text;
            }
        return ink;
    }
    TEXTMETRIC Metrics() const {
        TEXTMETRIC tm{};
        GetTextMetrics(m_dc, &tm);
        return tm;
    }
    SIZE Extent(const char* text) const {
        SIZE s{};
        GetTextExtentPoint32(m_dc, text, -1, &s);
        return s;
    }
    // Writes the canvas as a PPM image, each pixel `scale` times enlarged.
    void WritePpm(const std::string& path, int scale) const {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << m_width * scale << " " << m_height * scale << "\n255\n";
        for (int y = 0; y < m_height * scale; ++y)
            for (int x = 0; x < m_width * scale; ++x) {
                const COLORREF c = At(x / scale, y / scale);
                out.put(char(GetRValue(c))).put(char(GetGValue(c))).put(char(GetBValue(c)));
            }
    }

private:
    int m_width, m_height;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    HDC m_dc = nullptr;
    COLORREF m_background = 0;
};

class TextDraw : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { gfx::Display::Reset(GetParam()); }
    void TearDown() override { gfx::Display::Reset(32); }
    // Pixels that are no blend of the text and the colour under it; at 8 bits each blend takes
    // the nearest colour of the palette, which may lie off the line between the two.
    int OffColour(const Canvas::Ink& ink) const { return GetParam() == 32 ? ink.offColour : 0; }
    test_support::HeadlessScreen m_screen{320, 240};
};

std::string DepthName(const ::testing::TestParamInfo<int>& info) {
    return "Depth" + std::to_string(info.param);
}

TEST_P(TextDraw, TextOutPutsTextColouredPixelsInsideItsCellOnly) {
    Canvas canvas(200, 40, kWhite);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), kBlack);
    ASSERT_TRUE(TextOut(canvas.dc(), 10, 12, "Orvandel Settings", 17));
    const SIZE extent = canvas.Extent("Orvandel Settings");
    const TEXTMETRIC tm = canvas.Metrics();
    const Box changed = canvas.Changed();
    ASSERT_FALSE(changed.empty());
    EXPECT_GE(changed.left, 10);
    EXPECT_LE(changed.right, 10 + extent.cx);
    EXPECT_GE(changed.top, 12);
    EXPECT_LE(changed.bottom, 12 + tm.tmHeight);
    // The ink spans nearly the whole extent and the letters' height, and many pixels are fully
    // covered.
    EXPECT_LE(changed.left, 12);
    EXPECT_GE(changed.right, 10 + extent.cx - 3);
    EXPECT_LE(changed.top, 12 + tm.tmInternalLeading + 1);  // the capital O reaches the cap height
    // Black ink, as much as the strokes of seventeen letters hold, at full strength somewhere.
    const Canvas::Ink ink = canvas.InkOf(kBlack);
    EXPECT_EQ(OffColour(ink), 0);
    EXPECT_GT(ink.total, 120);
    EXPECT_GE(ink.strongest, 0.95);
    // Nothing reaches the baseline's descent except the descender of 'g'.
    EXPECT_GT(changed.bottom, 12 + tm.tmAscent);
}

TEST_P(TextDraw, BlendsWithTheTextColourOverAnyBackground) {
    Canvas canvas(120, 30, kFace);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), kBlue);
    TextOut(canvas.dc(), 4, 4, "Wrap", -1);
    // Every pixel drawn lies between the face colour and the text colour, and the strokes reach
    // the text colour.
    const Canvas::Ink ink = canvas.InkOf(kBlue);
    EXPECT_GT(ink.total, 40);
    EXPECT_GE(ink.strongest, 0.95);
    if (GetParam() == 32) {
        EXPECT_EQ(OffColour(ink), 0);
        EXPECT_GT(ink.partial, 10) << "grey-scale edges blend";
    } else {
        // The palette holds few blends: each edge pixel takes the nearest colour it has.
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const COLORREF c = canvas.At(x, y);
                EXPECT_LE(GetRValue(c), 192 + 8);
                EXPECT_LE(GetGValue(c), 192 + 8);
            }
    }
}

TEST_P(TextDraw, OpaqueFillsTheCellWithTheBackgroundColourAndTransparentLeavesIt) {
    Canvas canvas(160, 40, kWhite);
    const char* text = "Starfield";
    const SIZE extent = canvas.Extent(text);
    SetTextColor(canvas.dc(), kBlack);
    SetBkColor(canvas.dc(), kRed);
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);  // a new context draws opaquely
    TextOut(canvas.dc(), 5, 6, text, -1);
    const Box cell = canvas.Changed();
    EXPECT_EQ(cell.left, 5);
    EXPECT_EQ(cell.top, 6);
    EXPECT_EQ(cell.right, 5 + extent.cx);
    EXPECT_EQ(cell.bottom, 6 + extent.cy);
    EXPECT_EQ(canvas.At(5, 6), kRed);
    EXPECT_EQ(canvas.At(5 + extent.cx - 1, 6 + extent.cy - 1), kRed);

    canvas.Fill(kWhite);
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOut(canvas.dc(), 5, 6, text, -1);
    EXPECT_EQ(canvas.Count(kRed), 0);
    const Canvas::Ink ink = canvas.InkOf(kBlack);
    EXPECT_EQ(OffColour(ink), 0);
    EXPECT_GT(ink.total, 60);
    EXPECT_GE(ink.strongest, 0.95);
}

TEST_P(TextDraw, ClipRegionLimitsTheText) {
    Canvas canvas(160, 40, kWhite);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), kBlack);
    HRGN clip = CreateRectRgn(30, 0, 60, 40);
    SelectClipRgn(canvas.dc(), clip);
    TextOut(canvas.dc(), 5, 5, "MMMMMMMMMMMMMMMM", -1);
    SelectClipRgn(canvas.dc(), nullptr);
    DeleteObject(clip);
    const Box changed = canvas.Changed();
    ASSERT_FALSE(changed.empty());
    EXPECT_GE(changed.left, 30);
    EXPECT_LE(changed.right, 60);
    EXPECT_LE(changed.left, 31);
    EXPECT_GE(changed.right, 59);
}

TEST_P(TextDraw, TextOutsideTheBitmapOrFarAwayIsClippedSafely) {
    Canvas canvas(40, 20, kWhite);
    SetTextColor(canvas.dc(), kBlack);
    for (POINT p : {POINT{-1000, 0}, POINT{1000, 0}, POINT{0, -1000}, POINT{INT32_MAX, INT32_MAX},
                    POINT{INT32_MIN, INT32_MIN}, POINT{INT32_MAX - 3, 0}})
        EXPECT_TRUE(TextOut(canvas.dc(), p.x, p.y, "Lots of stars", -1)) << p.x << "," << p.y;
    EXPECT_TRUE(canvas.Changed().empty());
    TextOut(canvas.dc(), -5, -3, "Lots", -1);
    EXPECT_FALSE(canvas.Changed().empty());
}

TEST_P(TextDraw, DrawTextCentresHorizontallyAndVertically) {
    Canvas canvas(200, 60, kWhite);
    SetBkColor(canvas.dc(), kRed);  // opaque cells show exactly where the line was put
    const SIZE extent = canvas.Extent("None");
    RECT r{20, 10, 180, 50};
    const int height =
        DrawText(canvas.dc(), "None", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(height, extent.cy);
    const Box cell = canvas.Changed();
    EXPECT_EQ(cell.left, 20 + (160 - extent.cx) / 2);
    EXPECT_EQ(cell.right, cell.left + extent.cx);
    EXPECT_EQ(cell.top, 10 + (40 - extent.cy) / 2);
    EXPECT_EQ(cell.bottom, cell.top + extent.cy);

    canvas.Fill(kWhite);
    DrawText(canvas.dc(), "Lots", -1, &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    const Box right = canvas.Changed();
    EXPECT_EQ(right.right, 180);
    EXPECT_EQ(right.bottom, 50);
    EXPECT_EQ(right.left, 180 - canvas.Extent("Lots").cx);
}

TEST_P(TextDraw, DrawTextClipsToItsRectangleUnlessToldNot) {
    Canvas canvas(200, 40, kWhite);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), kBlack);
    RECT r{10, 5, 40, 30};
    DrawText(canvas.dc(), "Types of Craft", -1, &r, DT_LEFT | DT_SINGLELINE);
    Box clipped = canvas.Changed();
    EXPECT_LE(clipped.right, 40);
    canvas.Fill(kWhite);
    DrawText(canvas.dc(), "Types of Craft", -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(canvas.Changed().right, 60);
}

TEST_P(TextDraw, PrefixUnderlinesTheNextCharacterAndDoubleAmpersandIsLiteral) {
    Canvas canvas(200, 40, kWhite);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), kBlack);
    const TEXTMETRIC tm = canvas.Metrics();
    RECT r{0, 0, 200, 40};
    DrawText(canvas.dc(), "&Number", -1, &r, DT_LEFT | DT_SINGLELINE);
    // The underline: a row below the baseline, black across exactly N's advance.
    const SIZE n = canvas.Extent("N");
    int underlineRow = -1;
    for (int y = tm.tmAscent; y < tm.tmHeight && underlineRow < 0; ++y)
        if (canvas.Count(kBlack, 0, y, n.cx, y + 1) == n.cx) underlineRow = y;
    ASSERT_GE(underlineRow, 0) << "no underline under the N";
    EXPECT_EQ(canvas.At(n.cx, underlineRow), kWhite) << "the underline ends with the N";
    const Box withPrefix = canvas.Changed();
    // The '&' itself takes no space: the ink ends where that of the plain word does.
    Canvas word(200, 40, kWhite);
    SetBkMode(word.dc(), TRANSPARENT);
    SetTextColor(word.dc(), kBlack);
    DrawText(word.dc(), "Number", -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(withPrefix.right, word.Changed().right);
    EXPECT_LE(withPrefix.right, canvas.Extent("Number").cx + 1);  // at most a glyph's overhang

    canvas.Fill(kWhite);
    DrawText(canvas.dc(), "&Number", -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_NE(canvas.Count(kBlack, 0, underlineRow, n.cx, underlineRow + 1), n.cx);
    EXPECT_GT(canvas.Changed().right, canvas.Extent("Number").cx);  // the '&' is drawn

    // "&&" shows one '&' and underlines nothing: the same pixels as the plain text with NOPREFIX.
    Canvas plain(200, 40, kWhite);
    SetBkMode(plain.dc(), TRANSPARENT);
    SetTextColor(plain.dc(), kBlack);
    canvas.Fill(kWhite);
    DrawText(canvas.dc(), "Tom && Jerry", -1, &r, DT_LEFT | DT_SINGLELINE);
    DrawText(plain.dc(), "Tom & Jerry", -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(canvas.At(x, y), plain.At(x, y)) << x << "," << y;
}

TEST_P(TextDraw, CalcRectMeasuresWithoutDrawing) {
    Canvas canvas(200, 80, kWhite);
    const TEXTMETRIC tm = canvas.Metrics();
    RECT r{10, 20, 10, 20};
    EXPECT_EQ(DrawText(canvas.dc(), "&Number of UFOs:", -1, &r, DT_CALCRECT | DT_SINGLELINE),
              tm.tmHeight);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 10 + canvas.Extent("Number of UFOs:").cx);
    EXPECT_EQ(r.bottom, 20 + tm.tmHeight);
    EXPECT_TRUE(canvas.Changed().empty());

    RECT lines{0, 0, 100, 0};
    EXPECT_EQ(DrawText(canvas.dc(), "Bounce\nWrap\r\nMars Attacks!", -1, &lines, DT_CALCRECT),
              3 * tm.tmHeight);
    EXPECT_EQ(lines.right, canvas.Extent("Mars Attacks!").cx);
    EXPECT_EQ(lines.bottom, 3 * tm.tmHeight);
}

TEST_P(TextDraw, WordBreakKeepsLinesInsideTheWidth) {
    Canvas canvas(200, 100, kWhite);
    const TEXTMETRIC tm = canvas.Metrics();
    const char* text = "Please enter an integer between 1 and 40.";
    const int width = canvas.Extent("Please enter an").cx + 2;
    RECT r{0, 0, width, 0};
    const int height = DrawText(canvas.dc(), text, -1, &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(height, 3 * tm.tmHeight);
    EXPECT_LE(r.right, width);
    EXPECT_GT(r.right, width - 10);

    SetBkColor(canvas.dc(), kRed);
    RECT box{0, 0, width, 100};
    DrawText(canvas.dc(), text, -1, &box, DT_WORDBREAK);
    const Box drawn = canvas.Changed();
    EXPECT_LE(drawn.right, width);
    EXPECT_EQ(drawn.bottom, height);
    // The first line is "Please enter an": its cell is exactly that wide.
    EXPECT_EQ(canvas.Count(kRed, 0, 0, width, 1), canvas.Extent("Please enter an").cx);
}

TEST_P(TextDraw, ExtTextOutOpaqueRectangleAndClipping) {
    Canvas canvas(120, 40, kWhite);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetBkColor(canvas.dc(), kRed);
    SetTextColor(canvas.dc(), kBlack);
    RECT r{10, 5, 50, 30};
    ASSERT_TRUE(ExtTextOut(canvas.dc(), 12, 8, ETO_OPAQUE | ETO_CLIPPED, &r, "Desktop Desktop", -1,
                           nullptr));
    const Box changed = canvas.Changed();
    EXPECT_EQ(changed.left, 10);
    EXPECT_EQ(changed.top, 5);
    EXPECT_EQ(changed.right, 50);
    EXPECT_EQ(changed.bottom, 30);
    // Black text on the red rectangle, clipped to it.
    const Canvas::Ink ink = canvas.InkOf(kBlack, kRed, r);
    EXPECT_EQ(OffColour(ink), 0);
    EXPECT_GT(ink.total, 50);
    EXPECT_GE(ink.strongest, 0.95);
}

TEST_P(TextDraw, ExtTextOutSpacesCharactersByTheGivenAdvances) {
    Canvas canvas(120, 30, kWhite);
    SetBkColor(canvas.dc(), kRed);
    const int dx[] = {10, 10, 10, 10};
    ASSERT_TRUE(ExtTextOut(canvas.dc(), 3, 2, 0, nullptr, "Lots", 4, dx));
    const Box cell = canvas.Changed();
    EXPECT_EQ(cell.left, 3);
    EXPECT_EQ(cell.right, 43);
    EXPECT_EQ(canvas.Count(kRed, 0, 2, 120, 3), 40);
}

TEST_P(TextDraw, WindowContextDrawsIntoTheWindowAndReportsTheChange) {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "TextDrawTest";
        return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND hwnd = CreateWindowEx(0, "TextDrawTest", "", WS_POPUP | WS_VISIBLE, 20, 30, 150, 40,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    test_support::PumpMessages();
    HDC dc = GetDC(hwnd);
    HBRUSH white = CreateSolidBrush(kWhite);
    RECT all{0, 0, 150, 40};
    FillRect(dc, &all, white);
    DeleteObject(white);
    test_support::PumpMessages();
    SetBkColor(dc, kRed);
    SetTextColor(dc, kBlack);
    TextOut(dc, 7, 9, "About", -1);
    SIZE extent{};
    GetTextExtentPoint32(dc, "About", -1, &extent);
    test_support::PumpMessages();
    ASSERT_EQ(m_screen.backend().lastFlushRects.size(), 1u);
    const backend::BRect flushed = m_screen.backend().lastFlushRects[0];
    // The cell and any ink a glyph puts beyond its advance, nothing more.
    EXPECT_EQ(flushed.x, 7);
    EXPECT_EQ(flushed.y, 9);
    EXPECT_GE(flushed.w, extent.cx);
    EXPECT_LE(flushed.w, extent.cx + 2);
    EXPECT_EQ(flushed.h, extent.cy);
    const auto shot = m_screen.backend().Screenshot();
    EXPECT_EQ(shot[std::size_t(30 + 9) * 320 + 20 + 7], 0x00FF0000u);  // the cell's corner, red
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
}

TEST_P(TextDraw, RepeatedPaintsReuseTheRenderedGlyphs) {
    Canvas canvas(200, 40, kWhite);
    TextOut(canvas.dc(), 0, 0, "Orvandel Settings", -1);
    const win::gdi::DeviceContext* dc = win::gdi::FindDC(canvas.dc());
    ASSERT_NE(dc, nullptr);
    const std::size_t glyphs = win::text::SelectedFont(*dc).face->cachedGlyphCount();
    for (int i = 0; i < 20; ++i) TextOut(canvas.dc(), i, 0, "Orvandel Settings", -1);
    EXPECT_EQ(win::text::SelectedFont(*dc).face->cachedGlyphCount(), glyphs);
    // A second font object of the same description shares the face and its glyphs.
    HFONT twin = DialogFont();
    EXPECT_EQ(win::text::FindFontObject(twin)->face, win::text::SelectedFont(*dc).face);
    DeleteObject(twin);
}

TEST_P(TextDraw, InvalidUtf8DrawsAsTheReplacementCharacter) {
    Canvas canvas(100, 30, kWhite);
    SIZE bad{}, replacement{};
    GetTextExtentPoint32(canvas.dc(),
                         "A\xFF"
                         "B",
                         3, &bad);
    GetTextExtentPoint32(canvas.dc(),
                         "A\xEF\xBF\xBD"
                         "B",
                         5, &replacement);
    EXPECT_EQ(bad.cx, replacement.cx);
    EXPECT_TRUE(TextOut(canvas.dc(), 0, 0, "\xC3", 1));  // a lone lead byte at the very end
}

// With ORVANDEL_TEXT_SAMPLES naming a folder, writes the dialog's sample strings there, enlarged
// six times, as PPM and PNG pictures for a person to judge.
TEST_P(TextDraw, SampleRenderingForInspection) {
    const char* dir = std::getenv("ORVANDEL_TEXT_SAMPLES");
    if (!dir) GTEST_SKIP() << "set ORVANDEL_TEXT_SAMPLES to a folder to write the sample pictures";
    Canvas canvas(160, 40, kFace);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), kBlack);
    TextOut(canvas.dc(), 4, 4, "Orvandel Settings", -1);
    RECT r{4, 20, 156, 36};
    DrawText(canvas.dc(), "&Number of UFOs:", -1, &r, DT_LEFT | DT_SINGLELINE);
    const std::string base = std::string(dir) + "/text-sample-" + std::to_string(GetParam());
    canvas.WritePpm(base + ".ppm", 6);
    EXPECT_EQ(std::system(("convert " + base + ".ppm " + base + ".png").c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, TextDraw, ::testing::Values(32, 8), DepthName);

}  // namespace
