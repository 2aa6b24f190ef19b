// DrawText's layout without pixels: mnemonic prefixes, line ends and word breaks.
#include <gtest/gtest.h>

#include <string>

#include "platform/win/text/FontObject.h"
#include "platform/win/text/TextLayout.h"

namespace {

using win::text::LayOutText;
using win::text::StripPrefixes;

struct PrefixCase {
    const char* name;
    std::u32string in;
    std::u32string shown;
    std::string underlined;  // '^' under each underlined character
};

class Prefixes : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(Prefixes, ShowTheTextWithTheMarkedCharactersUnderlined) {
    const win::text::MarkedText out = StripPrefixes(GetParam().in);
    EXPECT_EQ(out.text, GetParam().shown);
    std::string marks;
    for (bool u : out.underlined) marks += u ? '^' : ' ';
    EXPECT_EQ(marks, GetParam().underlined);
}

INSTANTIATE_TEST_SUITE_P(Cases, Prefixes,
                         ::testing::Values(PrefixCase{"First", U"&Desktop", U"Desktop", "^      "},
                                           PrefixCase{"Middle", U"Pellimar&k", U"Pellimark",
                                                      "        ^"},
                                           PrefixCase{"Double", U"A&&B", U"A&B", "   "},
                                           PrefixCase{"DoubleThenPrefix", U"&&&x", U"&x", " ^"},
                                           PrefixCase{"Trailing", U"OK&", U"OK", "  "},
                                           PrefixCase{"Two", U"&a&b", U"ab", "^^"},
                                           PrefixCase{"None", U"None", U"None", "    "}),
                         [](const auto& info) { return std::string(info.param.name); });

win::text::FontFace& DialogFace() {
    return *win::text::FindFontObject(win::text::DefaultFont())->face;
}

std::u32string LineText(const win::text::TextLayout& layout, std::size_t i) {
    return layout.lines.at(i).chars.text;
}

TEST(TextLayout, LinesEndAtNewlinesAndWordsBreakAtBlanks) {
    win::text::FontFace& face = DialogFace();
    const int lineHeight = face.metrics().height;
    const auto lines = LayOutText(face, U"Bounce\r\nWrap\n\nEnd", {0, 0, 500, 100}, DT_LEFT);
    ASSERT_EQ(lines.lines.size(), 4u);
    EXPECT_EQ(LineText(lines, 0), U"Bounce");
    EXPECT_EQ(LineText(lines, 1), U"Wrap");
    EXPECT_EQ(LineText(lines, 2), U"");
    EXPECT_EQ(lines.lines[3].y, 3 * lineHeight);

    const int narrow = face.Measure(U"one two");
    const auto wrapped =
        LayOutText(face, U"one two three extraordinarily x", {0, 0, narrow, 100}, DT_WORDBREAK);
    ASSERT_EQ(wrapped.lines.size(), 4u);
    EXPECT_EQ(LineText(wrapped, 0), U"one two");
    EXPECT_EQ(LineText(wrapped, 1), U"three");
    EXPECT_EQ(LineText(wrapped, 2), U"extraordinarily");  // wider than the rectangle: alone
    EXPECT_EQ(LineText(wrapped, 3), U"x");
    EXPECT_GT(wrapped.width, narrow);

    const auto single = LayOutText(face, U"a\nb", {0, 0, 500, 100}, DT_SINGLELINE);
    EXPECT_EQ(single.lines.size(), 1u);
}

TEST(TextLayout, TextLaidOutInTheWidthItMeasuredKeepsItsLines) {
    // A message box sizes its text with DT_CALCRECT and draws it in that width: the same lines
    // must come out, whatever the rounding of the pieces.
    win::text::FontFace& face = DialogFace();
    for (const std::u32string text : {U"Please enter an integer between 1 and 40.",
                                      U"Please enter an integer.", U"Velkor Sports Model",
                                      U"Number of UFOs: a few words more than one line can hold, "
                                      U"wrapped at a width of two hundred pixels"}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const auto measured = LayOutText(face, text, {0, 0, 200, 1000}, DT_WORDBREAK | DT_CALCRECT);
        const auto drawn = LayOutText(face, text, {0, 0, measured.width, 1000}, DT_WORDBREAK);
        ASSERT_EQ(drawn.lines.size(), measured.lines.size());
        for (std::size_t i = 0; i < drawn.lines.size(); ++i)
            EXPECT_EQ(LineText(drawn, i), LineText(measured, i));
    }
}

TEST(TextLayout, VerticalPlacementAppliesToSingleLinesOnly) {
    win::text::FontFace& face = DialogFace();
    const int h = face.metrics().height;
    const gfx::IntRect r{0, 0, 100, 41};
    EXPECT_EQ(LayOutText(face, U"x", r, DT_SINGLELINE | DT_VCENTER).lines[0].y, (41 - h) / 2);
    EXPECT_EQ(LayOutText(face, U"x", r, DT_SINGLELINE | DT_BOTTOM).lines[0].y, 41 - h);
    EXPECT_EQ(LayOutText(face, U"x", r, DT_VCENTER).lines[0].y, 0);
}

}  // namespace
