// Fonts on either system: UTF-8 decoding, metrics of the dialog font and the dialog base units.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/win/TextUtf8.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/text/FontObject.h"
#include "tests/support/TestSupport.h"

using win::DecodeUtf8;

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, GivesCodePointsAndOneReplacementPerIllFormedPart) {
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    ::testing::Values(Utf8Case{"Ascii", "Orvandel", U"Orvandel"},
                      Utf8Case{"TwoThreeAndFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9B\xB8",
                               U"\u00E9\u20AC\U0001F6F8"},
                      Utf8Case{"StrayContinuation",
                               "a\x80"
                               "b",
                               U"a\uFFFDb"},
                      Utf8Case{"TruncatedAtEnd", "a\xE2\x82", U"a\uFFFD"},
                      Utf8Case{"TruncatedThenAscii",
                               "\xE2\x82"
                               "A",
                               U"\uFFFDA"},
                      Utf8Case{"OverlongSlash", "\xC0\xAF", U"\uFFFD\uFFFD"},
                      Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"InvalidLead",
                               "\xFF"
                               "x",
                               U"\uFFFDx"},
                      Utf8Case{"EmbeddedNulKept", std::string("a\0b", 3),
                               std::u32string(U"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextBytes, CountIsBytesAndNegativeMeansUpToTheNul) {
    EXPECT_EQ(win::TextBytes("abcdef", 3), "abc");
    EXPECT_EQ(win::TextBytes("abcdef", -1), "abcdef");
    EXPECT_TRUE(win::TextBytes(nullptr, 5).empty());
}

TEST(MulDiv, RoundsToNearestAndReportsDivisionByZero) {
    struct Case {
        int a, b, c, expected;
    };
    for (const Case& t :
         {Case{8, 96, 72, 11}, Case{10, 96, 72, 13}, Case{-8, 96, 72, -11}, Case{1, 1, 2, 1},
          Case{-1, 1, 2, -1}, Case{1, 1, 3, 0}, Case{7, 3, -2, -11}, Case{5, 5, 0, -1},
          Case{0x40000000, 4, 1, -1}, Case{0x40000000, 4, 8, 0x20000000}})
        EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected) << t.a << "*" << t.b << "/" << t.c;
}

// A memory context; text functions need no bitmap to measure.
class TextMetricsTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_font) DeleteObject(m_font);
        DeleteDC(m_dc);
    }
    void Select(HFONT font) {
        m_font = font;
        SelectObject(m_dc, font);
    }
    HDC m_dc = CreateCompatibleDC(nullptr);
    HFONT m_font = nullptr;
};

HFONT DialogFont(int weight = FW_NORMAL) {
    return CreateFont(-MulDiv(8, 96, 72), 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

TEST_F(TextMetricsTest, EightPointDialogFontHasPlausibleConsistentMetrics) {
    Select(DialogFont());
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(m_dc, &tm));
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 15);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);  // the character height asked for
    EXPECT_GE(tm.tmAveCharWidth, 5);
    EXPECT_LE(tm.tmAveCharWidth, 7);
    EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_GE(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);

    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(m_dc, "Orvandel Settings", -1, &size));
    EXPECT_EQ(size.cy, tm.tmHeight);
    EXPECT_GT(size.cx, 17 * 4);
    EXPECT_LT(size.cx, 17 * 8);
    SIZE again{};
    GetTextExtentPoint32(m_dc, "Orvandel Settings", 17, &again);
    EXPECT_EQ(again.cx, size.cx);

    // Extents add up: text is laid out with whole-pixel advances and no kerning.
    SIZE left{}, right{};
    GetTextExtentPoint32(m_dc, "Orvandel ", -1, &left);
    GetTextExtentPoint32(m_dc, "Settings", -1, &right);
    EXPECT_EQ(left.cx + right.cx, size.cx);
    SIZE none{};
    GetTextExtentPoint32(m_dc, "", 0, &none);
    EXPECT_EQ(none.cx, 0);
}

TEST_F(TextMetricsTest, HeightSignChoosesCharacterOrCellHeight) {
    Select(DialogFont());
    TEXTMETRIC character{};
    GetTextMetrics(m_dc, &character);
    HFONT cell = CreateFont(character.tmHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                            0, 0, "MS Sans Serif");
    SelectObject(m_dc, cell);
    TEXTMETRIC byCell{};
    GetTextMetrics(m_dc, &byCell);
    EXPECT_EQ(byCell.tmHeight, character.tmHeight);
    HFONT big =
        CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SelectObject(m_dc, big);
    TEXTMETRIC large{};
    GetTextMetrics(m_dc, &large);
    EXPECT_EQ(large.tmHeight - large.tmInternalLeading, 40);
    SelectObject(m_dc, m_font);
    DeleteObject(cell);
    DeleteObject(big);
}

TEST_F(TextMetricsTest, NoFontSelectedMeansTheDialogFont) {
    TEXTMETRIC byDefault{};
    ASSERT_TRUE(GetTextMetrics(m_dc, &byDefault));
    Select(DialogFont());
    TEXTMETRIC dialog{};
    GetTextMetrics(m_dc, &dialog);
    EXPECT_EQ(byDefault.tmHeight, dialog.tmHeight);
    EXPECT_EQ(byDefault.tmAveCharWidth, dialog.tmAveCharWidth);
}

TEST_F(TextMetricsTest, BoldIsWiderThanRegular) {
    Select(DialogFont());
    SIZE regular{};
    GetTextExtentPoint32(m_dc, "Number of UFOs", -1, &regular);
    HFONT bold = DialogFont(FW_BOLD);
    SelectObject(m_dc, bold);
    SIZE wide{};
    GetTextExtentPoint32(m_dc, "Number of UFOs", -1, &wide);
    TEXTMETRIC tm{};
    GetTextMetrics(m_dc, &tm);
    EXPECT_GT(wide.cx, regular.cx);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SelectObject(m_dc, m_font);
    DeleteObject(bold);
}

TEST_F(TextMetricsTest, ExtremeHeightsStayBounded) {
    for (int height : {INT32_MIN, -100000, 100000, INT32_MAX}) {
        HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                "MS Sans Serif");
        ASSERT_NE(font, nullptr);
        SelectObject(m_dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(m_dc, &tm);
        EXPECT_LE(tm.tmHeight - tm.tmInternalLeading, win::text::FontFace::kMaxPixelSize) << height;
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32(m_dc, "W", 1, &size));
        SelectObject(m_dc, win::text::DefaultFont());
        DeleteObject(font);
    }
}

TEST(TextFunctions, RejectUnknownContextsAndMissingOutputs) {
    HDC dead = CreateCompatibleDC(nullptr);
    DeleteDC(dead);
    TEXTMETRIC tm{};
    SIZE size{};
    RECT r{0, 0, 10, 10};
    EXPECT_FALSE(GetTextMetrics(dead, &tm));
    EXPECT_FALSE(GetTextExtentPoint32(dead, "a", 1, &size));
    EXPECT_FALSE(TextOut(dead, 0, 0, "a", 1));
    EXPECT_EQ(DrawText(dead, "a", 1, &r, DT_LEFT), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(GetTextMetrics(dc, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32(dc, "a", 1, nullptr));
    EXPECT_EQ(DrawText(dc, "a", 1, nullptr, DT_LEFT), 0);
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
    DeleteDC(dc);
}

TEST(DialogBaseUnits, AverageOfTheLettersAndTheFontHeight) {
    int cx = 0, cy = 0;
    ASSERT_TRUE(win::DialogBaseUnits("MS Sans Serif", 8, &cx, &cy));
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = DialogFont();
    SelectObject(dc, font);
    SIZE letters{};
    GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(cx, (letters.cx / 26 + 1) / 2);
    EXPECT_EQ(cy, tm.tmHeight);
    EXPECT_GE(cx, 5);
    EXPECT_LE(cx, 8);
    std::printf("dialog base units of 8 pt \"MS Sans Serif\": %d x %d (letters %d px)\n", cx, cy,
                int(letters.cx));

    int cx10 = 0, cy10 = 0;
    ASSERT_TRUE(win::DialogBaseUnits("MS Shell Dlg", 10, &cx10, &cy10));
    EXPECT_GT(cy10, cy);
    EXPECT_GE(cx10, cx);
    EXPECT_FALSE(win::DialogBaseUnits("MS Sans Serif", 0, &cx, &cy));
    EXPECT_FALSE(win::DialogBaseUnits("MS Sans Serif", 8, nullptr, &cy));
    DeleteObject(font);
    DeleteDC(dc);
}

}  // namespace
