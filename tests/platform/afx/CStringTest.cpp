// CString: construction, comparison, searching, extraction, formatting and the buffer protocol.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/afx/CString.h"

namespace {

TEST(CString, Construction) {
    EXPECT_STREQ(CString(), "");
    EXPECT_STREQ(CString(static_cast<const char*>(nullptr)), "");
    EXPECT_STREQ(CString("abc"), "abc");
    EXPECT_STREQ(CString('x', 3), "xxx");
    EXPECT_STREQ(CString('x', 0), "");
    EXPECT_STREQ(CString('x', -2), "");
    EXPECT_STREQ(CString("abcdef", 3), "abc");
    // A count reaching past the terminator stops at it.
    EXPECT_EQ(CString("ab", 10).GetLength(), 2);

    CString original("moved");
    CString moved(std::move(original));
    EXPECT_STREQ(moved, "moved");
    CString copy = moved;
    copy.SetAt(0, 'M');
    EXPECT_STREQ(moved, "moved");
    EXPECT_STREQ(copy, "Moved");
}

TEST(CString, LengthEmptyAndIndexing) {
    CString s("hello");
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_FALSE(s.IsEmpty());
    EXPECT_EQ(s[0], 'h');
    EXPECT_EQ(s.GetAt(4), 'o');
    EXPECT_THROW(s.GetAt(5), std::out_of_range);
    EXPECT_THROW(s.GetAt(-1), std::out_of_range);
    EXPECT_THROW(s.SetAt(5, 'x'), std::out_of_range);
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_STREQ(s, "");
}

TEST(CString, Concatenation) {
    const CString a("ab");
    EXPECT_STREQ(a + CString("cd"), "abcd");
    EXPECT_STREQ(a + "cd", "abcd");
    EXPECT_STREQ("cd" + a, "cdab");
    EXPECT_STREQ(a + 'c', "abc");
    EXPECT_STREQ('c' + a, "cab");
    CString s("x");
    s += a;
    s += "y";
    s += 'z';
    s += static_cast<const char*>(nullptr);
    EXPECT_STREQ(s, "xabyz");
    // Appending a string to itself must not read freed storage.
    s += s;
    EXPECT_STREQ(s, "xabyzxabyz");
}

TEST(CString, ComparisonSigns) {
    struct {
        const char* a;
        const char* b;
        int compare;
        int compareNoCase;
    } const cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "abd", -1, -1},
        {"abd", "abc", 1, 1},
        {"ab", "abc", -1, -1},
        {"abc", "ab", 1, 1},
        {"abc", "ABCD", 1, -1},
        {"", "", 0, 0},
        {"ABC", "abc", -1, 0},
        {"abc", "ABD", 1, -1},
        {"Zeta", "alpha", -1, 1},
        // Bytes above 127 sort after ASCII and are not case-folded.
        {"\xC3\xA9", "e", 1, 1},
        {"\xC3\x89", "\xC3\xA9", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.a << "\" vs \"" << c.b << '"');
        EXPECT_EQ(CString(c.a).Compare(c.b), c.compare);
        EXPECT_EQ(CString(c.a).CompareNoCase(c.b), c.compareNoCase);
        EXPECT_EQ(CString(c.a) == CString(c.b), c.compare == 0);
        EXPECT_EQ(CString(c.a) == c.b, c.compare == 0);
        EXPECT_EQ(c.a == CString(c.b), c.compare == 0);
        EXPECT_EQ(CString(c.a) != c.b, c.compare != 0);
        EXPECT_EQ(c.a != CString(c.b), c.compare != 0);
        EXPECT_EQ(CString(c.a) < CString(c.b), c.compare < 0);
        EXPECT_EQ(CString(c.a) < c.b, c.compare < 0);
        EXPECT_EQ(c.a < CString(c.b), c.compare < 0);
    }
    EXPECT_EQ(CString("").Compare(nullptr), 0);
    EXPECT_EQ(CString("a").CompareNoCase(nullptr), 1);
}

TEST(CString, CaseMappingTouchesAsciiLettersOnly) {
    CString s("Hello, World! [\xC3\xA9] 09@`{");
    s.MakeUpper();
    EXPECT_STREQ(s, "HELLO, WORLD! [\xC3\xA9] 09@`{");
    s.MakeLower();
    EXPECT_STREQ(s, "hello, world! [\xC3\xA9] 09@`{");
}

TEST(CString, ExtractionClampsToTheString) {
    const CString s("abcdef");
    struct {
        int first, count;
        const char* mid;
    } const midCases[] = {
        {0, 3, "abc"},        {2, 2, "cd"}, {4, 10, "ef"},
        {6, 1, ""},           {7, 1, ""},   {-3, 2, "ab"},
        {2, 0, ""},           {2, -1, ""},  {0, 0x7FFFFFFF, "abcdef"},
        {5, 0x7FFFFFFF, "f"},
    };
    for (const auto& c : midCases) {
        SCOPED_TRACE(::testing::Message() << "Mid(" << c.first << ", " << c.count << ")");
        EXPECT_STREQ(s.Mid(c.first, c.count), c.mid);
    }
    EXPECT_STREQ(s.Mid(3), "def");
    EXPECT_STREQ(s.Mid(10), "");
    EXPECT_STREQ(s.Left(2), "ab");
    EXPECT_STREQ(s.Left(0), "");
    EXPECT_STREQ(s.Left(-1), "");
    EXPECT_STREQ(s.Left(99), "abcdef");
    EXPECT_STREQ(s.Right(2), "ef");
    EXPECT_STREQ(s.Right(0), "");
    EXPECT_STREQ(s.Right(-5), "");
    EXPECT_STREQ(s.Right(99), "abcdef");
}

TEST(CString, Find) {
    const CString s("one two one");
    EXPECT_EQ(s.Find('o'), 0);
    EXPECT_EQ(s.Find('o', 1), 6);
    EXPECT_EQ(s.Find('o', 7), 8);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find('o', 99), -1);
    EXPECT_EQ(s.Find('o', -4), 0);
    EXPECT_EQ(s.Find("one"), 0);
    EXPECT_EQ(s.Find("one", 1), 8);
    EXPECT_EQ(s.Find("one", 9), -1);
    EXPECT_EQ(s.Find("two"), 4);
    EXPECT_EQ(s.Find("onex"), -1);
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(CString().Find('a'), -1);
    EXPECT_EQ(CString().Find("a"), -1);
}

TEST(CString, Trimming) {
    CString s(" \t\r\n x y \v\f ");
    s.TrimLeft();
    EXPECT_STREQ(s, "x y \v\f ");
    s.TrimRight();
    EXPECT_STREQ(s, "x y");
    CString blank(" \t ");
    blank.TrimRight();
    EXPECT_TRUE(blank.IsEmpty());
    CString none("abc");
    none.TrimLeft();
    none.TrimRight();
    EXPECT_STREQ(none, "abc");
}

TEST(CString, Format) {
    CString s;
    s.Format("%d-%s-%c-%05.1f-%x", 42, "text", 'z', 3.14159, 255u);
    EXPECT_STREQ(s, "42-text-z-003.1-ff");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());

    // Output longer than any internal first attempt is still complete.
    const std::string longText(5000, 'q');
    s.Format("[%s]%d", longText.c_str(), 7);
    EXPECT_EQ(s.GetLength(), 5003);
    EXPECT_EQ(std::string(s), "[" + longText + "]7");

    // The arguments may be the string being formatted.
    s = "self";
    s.Format("%s+%s", static_cast<const char*>(s), static_cast<const char*>(s));
    EXPECT_STREQ(s, "self+self");
    const std::string big(1000, 'b');
    s = big.c_str();
    s.Format("<%s>", static_cast<const char*>(s));
    EXPECT_EQ(std::string(s), "<" + big + ">");
}

TEST(CString, BufferProtocol) {
    CString s("abc");
    char* buffer = s.GetBuffer(10);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::memcmp(buffer, "abc", 3), 0);
    std::strcpy(buffer, "0123456789");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 10);
    EXPECT_STREQ(s, "0123456789");

    buffer = s.GetBuffer(4);
    buffer[2] = '\0';
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "01");

    buffer = s.GetBuffer(8);
    std::memcpy(buffer, "wxyz", 4);
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, "wxy");
    // A length beyond the buffer cannot expose bytes that were never the string's.
    s.GetBuffer(0);
    s.ReleaseBuffer(100);
    EXPECT_STREQ(s, "wxy");
}

}  // namespace
