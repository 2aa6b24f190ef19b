// The .res image parser and the resource functions built on it: well-formed images, images that
// are truncated or whose lengths lie, string tables and cursor groups.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/WinResource.h"

namespace {

using Bytes = std::vector<BYTE>;

void Put16(Bytes& b, unsigned v) {
    b.push_back(BYTE(v));
    b.push_back(BYTE(v >> 8));
}
void Put32(Bytes& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Set32(Bytes& b, std::size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = BYTE(v >> (8 * i));
}
void PadTo4(Bytes& b) {
    while (b.size() % 4) b.push_back(0);
}
void PutKey(Bytes& b, const std::u16string& name, unsigned number) {
    if (name.empty()) {
        Put16(b, 0xFFFF);
        Put16(b, number);
        return;
    }
    for (char16_t c : name) Put16(b, c);
    Put16(b, 0);
}

// Builds .res images record by record, the way the resource compiler lays them out.
class ResBuilder {
public:
    ResBuilder() { Add(0, 0, {}, 0); }  // the empty record that opens every 32-bit image

    ResBuilder& Add(unsigned type, unsigned id, const Bytes& data, WORD language = 0x0809) {
        return AddNamed(u"", type, u"", id, data, language);
    }
    ResBuilder& AddNamed(const std::u16string& typeName, unsigned type, const std::u16string& name,
                         unsigned id, const Bytes& data, WORD language = 0x0809) {
        const std::size_t start = m_bytes.size();
        Put32(m_bytes, unsigned(data.size()));
        Put32(m_bytes, 0);  // header size, filled in below
        PutKey(m_bytes, typeName, type);
        PutKey(m_bytes, name, id);
        PadTo4(m_bytes);
        Put32(m_bytes, 0);       // data version
        Put16(m_bytes, 0x1030);  // memory flags
        Put16(m_bytes, language);
        Put32(m_bytes, 7);  // version
        Put32(m_bytes, 9);  // characteristics
        Set32(m_bytes, start + 4, unsigned(m_bytes.size() - start));
        m_recordStarts.push_back(start);
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
        PadTo4(m_bytes);
        return *this;
    }

    const Bytes& Get() const { return m_bytes; }
    // Offset of record n, counting the opening empty record as 0.
    std::size_t RecordStart(std::size_t n) const { return m_recordStarts[n]; }

private:
    Bytes m_bytes;
    std::vector<std::size_t> m_recordStarts;
};

// A string-table block: sixteen counted UTF-16 strings, the given ones first, the rest empty.
Bytes StringBlock(const std::vector<std::u16string>& strings) {
    Bytes b;
    for (int i = 0; i < 16; ++i) {
        const std::u16string s = i < int(strings.size()) ? strings[i] : u"";
        Put16(b, unsigned(s.size()));
        for (char16_t c : s) Put16(b, c);
    }
    return b;
}

TEST(ResourceImage, ParsesEveryFieldOfWellFormedRecords) {
    const Bytes first{1, 2, 3, 4, 5};
    const Bytes second{9};
    ResBuilder b;
    b.Add(2, 134, first).AddNamed(u"CUSTOM", 0, u"Logo", 0, second, 0x0409);
    const win::ResourceImage image(b.Get());
    ASSERT_TRUE(image.IsValid());
    ASSERT_EQ(image.Entries().size(), 2u);  // the opening empty record is not an entry

    const win::ResourceEntry& e0 = image.Entries()[0];
    EXPECT_TRUE(e0.type.isNumber);
    EXPECT_EQ(e0.type.number, 2);
    EXPECT_EQ(e0.name.number, 134);
    EXPECT_EQ(e0.language, 0x0809);
    EXPECT_EQ(e0.memoryFlags, 0x1030);
    EXPECT_EQ(e0.version, 7u);
    EXPECT_EQ(e0.characteristics, 9u);
    EXPECT_EQ(Bytes(e0.data.begin(), e0.data.end()), first);

    const win::ResourceEntry& e1 = image.Entries()[1];
    EXPECT_FALSE(e1.type.isNumber);
    EXPECT_EQ(e1.type.name, u"CUSTOM");
    EXPECT_EQ(e1.name.name, u"Logo");
    EXPECT_EQ(e1.language, 0x0409);
    EXPECT_EQ(Bytes(e1.data.begin(), e1.data.end()), second);
}

TEST(ResourceImage, FindsByNumberHashNumberAndNameIgnoringCase) {
    ResBuilder b;
    b.Add(2, 5, {1}).AddNamed(u"", 10, u"TITLE", 0, {2});
    const win::ResourceImage image(b.Get());
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.Find(2, 5), &image.Entries()[0]);
    EXPECT_EQ(image.Find(MAKEINTRESOURCE(2), "#5"), &image.Entries()[0]);
    EXPECT_EQ(image.Find(MAKEINTRESOURCE(10), "title"), &image.Entries()[1]);
    EXPECT_EQ(image.Find(MAKEINTRESOURCE(10), "TITLES"), nullptr);
    EXPECT_EQ(image.Find(MAKEINTRESOURCE(2), "#5x"), nullptr);
    EXPECT_EQ(image.Find(2, 6), nullptr);
    EXPECT_EQ(image.Find(3, 5), nullptr);
}

TEST(ResourceImage, AcceptsAnEmptyImageAndAnUnpaddedLastRecord) {
    EXPECT_TRUE(win::ResourceImage(Bytes{}).IsValid());

    ResBuilder b;
    b.Add(2, 1, {7, 7, 7});
    Bytes bytes = b.Get();
    bytes.resize(bytes.size() - 1);  // drop the padding after the last three data bytes
    const win::ResourceImage image(bytes);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.Entries()[0].data.size(), 3u);
}

struct Corruption {
    const char* what;
    void (*apply)(Bytes& bytes, const ResBuilder& b);
};

class ResourceImageRefuses : public ::testing::TestWithParam<Corruption> {};

TEST_P(ResourceImageRefuses, TheWholeImage) {
    ResBuilder b;
    b.Add(2, 134, Bytes(40, 0xAB)).AddNamed(u"", 6, u"NAME", 0, Bytes(8, 1));
    Bytes bytes = b.Get();
    GetParam().apply(bytes, b);
    const win::ResourceImage image(bytes);
    EXPECT_FALSE(image.IsValid()) << GetParam().what;
    EXPECT_TRUE(image.Entries().empty()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    BadImages, ResourceImageRefuses,
    ::testing::Values(
        Corruption{"cut inside a header",
                   [](Bytes& x, const ResBuilder& b) { x.resize(b.RecordStart(1) + 20); }},
        Corruption{"cut inside the data",
                   [](Bytes& x, const ResBuilder& b) { x.resize(b.RecordStart(2) - 4); }},
        Corruption{"cut before the sizes",
                   [](Bytes& x, const ResBuilder& b) { x.resize(b.RecordStart(2) + 6); }},
        Corruption{"data size beyond the buffer",
                   [](Bytes& x, const ResBuilder& b) { Set32(x, b.RecordStart(2), 4096); }},
        Corruption{"data size that wraps offsets",
                   [](Bytes& x, const ResBuilder& b) { Set32(x, b.RecordStart(1), 0xFFFFFFF0u); }},
        Corruption{"header size of zero",
                   [](Bytes& x, const ResBuilder& b) { Set32(x, b.RecordStart(1) + 4, 0); }},
        Corruption{"header size below the fixed fields",
                   [](Bytes& x, const ResBuilder& b) { Set32(x, b.RecordStart(1) + 4, 24); }},
        Corruption{"header size beyond the buffer",
                   [](Bytes& x, const ResBuilder& b) { Set32(x, b.RecordStart(2) + 4, 0x10000); }},
        Corruption{"header size not a multiple of four",
                   [](Bytes& x, const ResBuilder& b) { Set32(x, b.RecordStart(1) + 4, 34); }},
        Corruption{"name without terminator inside the header",
                   [](Bytes& x, const ResBuilder& b) {
                       // Overwrite the terminator of "NAME" and the alignment and fixed fields.
                       const std::size_t name = b.RecordStart(2) + 12;
                       for (std::size_t i = name; i < b.RecordStart(2) + 40; ++i) x[i] = 'A';
                   }},
        Corruption{"header too short for a long name",
                   [](Bytes& x, const ResBuilder& b) { Set32(x, b.RecordStart(2) + 4, 32); }},
        Corruption{"trailing bytes that are no record",
                   [](Bytes& x, const ResBuilder&) {
                       x.insert(x.end(), {1, 2, 3, 4, 5});
                   }}),
    [](const ::testing::TestParamInfo<Corruption>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(ResourceImageStrings, ConvertsToUtf8AndCutsOnlyAtWholeCharacters) {
    // Ids 32..47 live in block 3; id 33 is the second string of the block.
    const std::u16string text =
        u"G\u00e9ant \u2603 \U0001D11E";  // 1 + 2 + 4 + 3 + 1 + 4 bytes in UTF-8
    ResBuilder b;
    b.Add(6, 3, StringBlock({u"first", text}));
    const win::ResourceImage image(b.Get());
    ASSERT_TRUE(image.IsValid());

    char buffer[64];
    ASSERT_EQ(image.LoadString(33, buffer, sizeof buffer), 15);
    EXPECT_STREQ(buffer,
                 "G\xC3\xA9"
                 "ant \xE2\x98\x83 \xF0\x9D\x84\x9E");

    struct Case {
        int bufferMax;
        int length;
        const char* text;
    };
    // Byte offsets: G 0, e-acute 1-2, "ant " 3-6, snowman 7-9, space 10, clef 11-14.
    for (const Case c : {Case{1, 0, ""}, Case{3, 1, "G"}, Case{4, 3, "G\xC3\xA9"},
                         Case{8, 7,
                              "G\xC3\xA9"
                              "ant "},
                         Case{10, 7,
                              "G\xC3\xA9"
                              "ant "},
                         Case{11, 10,
                              "G\xC3\xA9"
                              "ant \xE2\x98\x83"},
                         Case{15, 11,
                              "G\xC3\xA9"
                              "ant \xE2\x98\x83 "},
                         Case{16, 15,
                              "G\xC3\xA9"
                              "ant \xE2\x98\x83 \xF0\x9D\x84\x9E"}}) {
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(image.LoadString(33, buffer, c.bufferMax), c.length) << c.bufferMax;
        EXPECT_STREQ(buffer, c.text) << c.bufferMax;
    }
    EXPECT_EQ(image.LoadString(32, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "first");
}

TEST(ResourceImageStrings, MissingEmptyOrDamagedStringsGiveZeroAndAnEmptyBuffer) {
    ResBuilder b;
    b.Add(6, 1, StringBlock({u"zero"}));
    Bytes lying = StringBlock({u"ok"});
    lying[6] = 0xFF;  // string 1 (id 17) claims 255 units, far past the block's end
    b.Add(6, 2, lying);
    const win::ResourceImage image(b.Get());
    ASSERT_TRUE(image.IsValid());

    char buffer[16] = "untouched";
    EXPECT_EQ(image.LoadString(0, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "zero");
    EXPECT_EQ(image.LoadString(1, buffer, sizeof buffer), 0);  // empty slot
    EXPECT_STREQ(buffer, "");
    for (UINT id : {17u, 18u, 40u, 0xFFFFFFFFu}) {
        std::strcpy(buffer, "untouched");
        EXPECT_EQ(image.LoadString(id, buffer, sizeof buffer), 0) << id;
        EXPECT_STREQ(buffer, "") << id;
    }
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(image.LoadString(0, buffer, 0), 0);
    EXPECT_STREQ(buffer, "untouched");  // no room even for the terminator: nothing written
    EXPECT_EQ(image.LoadString(0, nullptr, 16), 0);
    EXPECT_EQ(image.LoadString(16, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "ok");
}

// A monochrome cursor group and image as the resource compiler stores them, with one set pixel in
// each mask so that orientation and bit order show.
struct CursorParts {
    Bytes group;
    Bytes image;
};

CursorParts MonochromeCursor(int side, int hotX, int hotY) {
    CursorParts c;
    Put16(c.group, 0);
    Put16(c.group, 2);
    Put16(c.group, 1);
    Put16(c.group, unsigned(side));
    Put16(c.group, unsigned(side * 2));
    Put16(c.group, 1);
    Put16(c.group, 1);
    const int stride = (side + 31) / 32 * 4;
    const unsigned imageSize = unsigned(4 + 40 + 8 + 2 * stride * side);
    Put32(c.group, imageSize);
    Put16(c.group, 7);  // RT_CURSOR id

    Put16(c.image, unsigned(hotX));
    Put16(c.image, unsigned(hotY));
    for (unsigned v : {40u, unsigned(side), unsigned(side * 2)}) Put32(c.image, v);
    Put16(c.image, 1);
    Put16(c.image, 1);
    for (int i = 0; i < 6; ++i) Put32(c.image, 0);
    Put32(c.image, 0x000000);
    Put32(c.image, 0xFFFFFF);
    Bytes xorRows(std::size_t(stride) * side, 0), andRows(std::size_t(stride) * side, 0xFF);
    xorRows[std::size_t(stride) * (side - 1)] = 0x80;  // bottom-up: the top row's first pixel
    andRows[0] = 0x7F;                                 // the bottom row's first pixel is clear
    c.image.insert(c.image.end(), xorRows.begin(), xorRows.end());
    c.image.insert(c.image.end(), andRows.begin(), andRows.end());
    return c;
}

TEST(ResourceImageCursors, ReadsMasksTopRowFirstWithTheHotSpot) {
    const CursorParts parts = MonochromeCursor(32, 5, 9);
    ResBuilder b;
    b.Add(12, 132, parts.group).Add(1, 7, parts.image);
    const win::ResourceImage image(b.Get());
    win::CursorImage cursor;
    ASSERT_TRUE(image.LoadCursorImage(132, &cursor));
    EXPECT_EQ(cursor.width, 32);
    EXPECT_EQ(cursor.height, 32);
    EXPECT_EQ(cursor.hotSpotX, 5);
    EXPECT_EQ(cursor.hotSpotY, 9);
    ASSERT_EQ(cursor.xorMask.size(), 32u * 32u);
    ASSERT_EQ(cursor.andMask.size(), 32u * 32u);
    EXPECT_EQ(cursor.xorMask[0], 1);
    EXPECT_EQ(cursor.xorMask[1], 0);
    EXPECT_EQ(cursor.andMask[31 * 32], 0);
    EXPECT_EQ(cursor.andMask[31 * 32 + 1], 1);
    EXPECT_EQ(cursor.andMask[0], 1);
}

TEST(ResourceImageCursors, RefusesMissingOrDamagedCursorsAndLeavesTheOutputAlone) {
    struct Case {
        const char* what;
        void (*damage)(CursorParts&);
    };
    const Case cases[] = {
        {"group of an icon", [](CursorParts& c) { c.group[2] = 1; }},
        {"group with no entries", [](CursorParts& c) { c.group[4] = 0; }},
        {"group cut short", [](CursorParts& c) { c.group.resize(12); }},
        {"image id that does not exist", [](CursorParts& c) { c.group[18] = 8; }},
        {"image cut inside the masks", [](CursorParts& c) { c.image.resize(c.image.size() - 1); }},
        {"image of four bits per pixel", [](CursorParts& c) { c.image[4 + 14] = 4; }},
        {"image with odd doubled height", [](CursorParts& c) { c.image[4 + 8] = 63; }},
        {"image of absurd width", [](CursorParts& c) { c.image[4 + 7] = 0x7F; }},
        {"image with a huge header size", [](CursorParts& c) { c.image[4 + 2] = 0x10; }},
    };
    for (const Case& c : cases) {
        CursorParts parts = MonochromeCursor(32, 0, 0);
        c.damage(parts);
        ResBuilder b;
        b.Add(12, 132, parts.group).Add(1, 7, parts.image);
        const win::ResourceImage image(b.Get());
        ASSERT_TRUE(image.IsValid()) << c.what;
        win::CursorImage cursor;
        cursor.width = 99;
        EXPECT_FALSE(image.LoadCursorImage(132, &cursor)) << c.what;
        EXPECT_EQ(cursor.width, 99) << c.what;
        EXPECT_TRUE(cursor.andMask.empty()) << c.what;
    }
}

TEST(ProgramResources, FindLoadLockAndSizeAgreeWithTheImage) {
    const HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(134), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    const HGLOBAL loaded = LoadResource(nullptr, found);
    ASSERT_NE(loaded, nullptr);
    const std::span<const BYTE> bytes = win::ResourceBytes(RT_BITMAP_ID, 134);
    EXPECT_EQ(LockResource(loaded), static_cast<const void*>(bytes.data()));
    EXPECT_EQ(SizeofResource(nullptr, found), bytes.size());
    EXPECT_EQ(FreeResource(loaded), FALSE);
    // Any instance handle names the program, the only module there is.
    EXPECT_EQ(FindResource(reinterpret_cast<HINSTANCE>(0x400000), MAKEINTRESOURCE(134), RT_BITMAP),
              found);
    EXPECT_EQ(FindResource(nullptr, "#134", RT_BITMAP), found);
}

TEST(ProgramResources, FailuresGiveNullAndZero) {
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(135), RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(134), RT_DIALOG), nullptr);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    // A handle that is not one of ours is refused rather than followed.
    int notAResource = 0;
    EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(&notAResource)), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(&notAResource)), 0u);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_TRUE(win::ResourceBytes(RT_BITMAP_ID, 999).empty());
    win::CursorImage cursor;
    EXPECT_FALSE(win::LoadCursorImage(133, &cursor));
    EXPECT_FALSE(win::LoadCursorImage(132, nullptr));
}

TEST(ProgramResources, LoadStringReadsTheTitleAndTruncatesSafely) {
    char buffer[32];
    EXPECT_EQ(LoadString(nullptr, 57344, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "Orvandel");
    EXPECT_EQ(LoadString(nullptr, 57344, buffer, 5), 4);
    EXPECT_STREQ(buffer, "Orva");
    EXPECT_EQ(LoadString(nullptr, 57345, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
