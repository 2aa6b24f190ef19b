// The catalogue of the program's resources as linked into it: every bitmap with its size, depth
// and colour table, the transparency rules of the sprite sheets, the run-length encoded logo, the
// cursor, the icon group, the title string, the version record and the language of everything.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/win/WinResource.h"

namespace {

using Bytes = std::vector<BYTE>;

WORD U16(std::span<const BYTE> b, std::size_t at) { return WORD(b[at] | (b[at + 1] << 8)); }
DWORD U32(std::span<const BYTE> b, std::size_t at) {
    return U16(b, at) | (DWORD(U16(b, at + 2)) << 16);
}

struct Colour {
    BYTE r, g, b;
    friend bool operator==(const Colour&, const Colour&) = default;
};

std::ostream& operator<<(std::ostream& os, const Colour& c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// A packed 8-bit picture decoded to one index per pixel, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    DWORD compression = 0;
    DWORD sizeImage = 0;
    std::array<Colour, 256> table{};
    std::vector<BYTE> pixels;

    BYTE At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Decodes RLE8 strictly: any run, delta or absolute stretch that leaves its row or the picture,
// a missing end-of-bitmap, or a row left unfilled is a failure. The encoder must get every detail
// of the format right for this to pass.
std::optional<std::vector<BYTE>> DecodeRle8(std::span<const BYTE> data, int width, int height) {
    std::vector<BYTE> out(std::size_t(width) * height, 0);
    std::vector<int> filled(std::size_t(height), 0);
    int x = 0, row = 0;  // row counts from the bottom
    std::size_t i = 0;
    const auto put = [&](BYTE v) {
        if (row >= height || x >= width) return false;
        out[std::size_t(height - 1 - row) * width + x++] = v;
        ++filled[std::size_t(row)];
        return true;
    };
    while (i < data.size()) {
        if (i + 2 > data.size()) return std::nullopt;
        const BYTE count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                if (!put(value)) return std::nullopt;
            continue;
        }
        if (value == 0) {  // end of line
            ++row;
            x = 0;
        } else if (value == 1) {  // end of bitmap
            for (int r = 0; r < height; ++r)
                if (filled[std::size_t(r)] != width) return std::nullopt;
            return i == data.size() ? std::optional(out) : std::nullopt;
        } else if (value == 2) {
            return std::nullopt;  // deltas leave pixels undefined; the logo has no need of them
        } else {
            if (i + value > data.size()) return std::nullopt;
            for (int k = 0; k < value; ++k)
                if (!put(data[i + k])) return std::nullopt;
            i += value + (value % 2);  // absolute stretches end on a 16-bit boundary
        }
    }
    return std::nullopt;
}

// Parses a packed bitmap (information header, 256 colours, pixels) and checks its common form.
Picture ParseDib(std::span<const BYTE> dib, const std::string& what) {
    Picture p;
    EXPECT_GE(dib.size(), 40u + 1024u) << what;
    if (dib.size() < 40 + 1024) return p;
    EXPECT_EQ(U32(dib, 0), 40u) << what;
    p.width = int(LONG(U32(dib, 4)));
    p.height = int(LONG(U32(dib, 8)));
    EXPECT_EQ(U16(dib, 12), 1) << what;
    EXPECT_EQ(U16(dib, 14), 8) << what;
    p.compression = U32(dib, 16);
    p.sizeImage = U32(dib, 20);
    EXPECT_EQ(U32(dib, 32), 256u) << what << ": colours used";
    EXPECT_EQ(U32(dib, 36), 256u) << what << ": colours important";
    for (int i = 0; i < 256; ++i)
        p.table[i] = {dib[40 + 4 * i + 2], dib[40 + 4 * i + 1], dib[40 + 4 * i]};
    const std::span<const BYTE> bits = dib.subspan(40 + 1024);
    EXPECT_GE(bits.size(), p.sizeImage) << what;
    if (p.compression == BI_RLE8) {
        const auto decoded = DecodeRle8(bits.first(std::min<std::size_t>(p.sizeImage, bits.size())),
                                        p.width, p.height);
        EXPECT_TRUE(decoded.has_value()) << what << ": RLE8 data does not decode cleanly";
        if (decoded) p.pixels = *decoded;
        return p;
    }
    EXPECT_EQ(p.compression, BI_RGB) << what;
    const int stride = (p.width + 3) / 4 * 4;
    EXPECT_EQ(p.sizeImage, std::uint64_t(stride) * p.height) << what;
    EXPECT_GE(bits.size(), std::size_t(stride) * p.height) << what;
    if (bits.size() < std::size_t(stride) * p.height) return p;
    p.pixels.resize(std::size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels[std::size_t(y) * p.width + x] =
                bits[std::size_t(p.height - 1 - y) * stride + x];
    return p;
}

Picture BitmapResource(UINT id) {
    const std::span<const BYTE> bytes = win::ResourceBytes(RT_BITMAP_ID, id);
    EXPECT_FALSE(bytes.empty()) << "bitmap " << id << " is missing";
    return ParseDib(bytes, "bitmap " + std::to_string(id));
}

// The twenty static colours of the default system palette: entries 0-9 and 246-255.
constexpr Colour kStatic[20] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

void ExpectStaticColours(const Picture& p, UINT id) {
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p.table[i], kStatic[i]) << "bitmap " << id << " entry " << i;
        EXPECT_EQ(p.table[246 + i], kStatic[10 + i]) << "bitmap " << id << " entry " << 246 + i;
    }
}

struct SheetCase {
    UINT id;
    int width, height, frames;
};
constexpr SheetCase kSpriteSheets[] = {
    {134, 800, 60, 8}, {141, 960, 40, 8}, {146, 960, 70, 8},
    {149, 960, 50, 8}, {151, 240, 20, 8}, {148, 24, 8, 3},
};
constexpr UINT kPictures[] = {140, 142, 143, 150, 154};
constexpr BYTE kTransparent = 255;

TEST(ResourceCatalogue, EveryBitmapHasItsSizeDepthAndEncoding) {
    struct Case {
        UINT id;
        int width, height;
        DWORD compression;
    };
    const Case cases[] = {
        {134, 800, 60, BI_RGB}, {141, 960, 40, BI_RGB},   {146, 960, 70, BI_RGB},
        {149, 960, 50, BI_RGB}, {151, 240, 20, BI_RGB},   {148, 24, 8, BI_RGB},
        {140, 80, 60, BI_RGB},  {142, 80, 60, BI_RGB},    {143, 80, 60, BI_RGB},
        {150, 80, 60, BI_RGB},  {154, 110, 120, BI_RLE8},
    };
    for (const Case& c : cases) {
        const Picture p = BitmapResource(c.id);
        EXPECT_EQ(p.width, c.width) << c.id;
        EXPECT_EQ(p.height, c.height) << c.id;  // positive: rows stored bottom-up
        EXPECT_EQ(p.compression, c.compression) << c.id;
        EXPECT_EQ(p.pixels.size(), std::size_t(c.width) * c.height) << c.id;
    }
}

TEST(ResourceCatalogue, SpriteSheetsShareOneTableWithTheStaticColoursAndWhiteAt255) {
    const Picture first = BitmapResource(kSpriteSheets[0].id);
    ExpectStaticColours(first, kSpriteSheets[0].id);
    EXPECT_EQ(first.table[255], (Colour{255, 255, 255}));
    for (const SheetCase& s : kSpriteSheets) {
        const Picture p = BitmapResource(s.id);
        EXPECT_TRUE(p.table == first.table) << "bitmap " << s.id << " has a table of its own";
    }
    // The artwork's own shades: no second white, so white can only mean transparent.
    for (int i = 10; i <= 245; ++i) EXPECT_NE(first.table[i], (Colour{255, 255, 255})) << i;
}

// Every transparent pixel of a frame must be reachable from the frame's border through other
// transparent pixels. A highlight or star pixel painted with index 255 shows up as an enclosed
// transparent island, and so does a craft that touches its frame's edge.
TEST(ResourceCatalogue, SpriteFramesAreOpaqueInsideWithTransparentBorders) {
    for (const SheetCase& s : kSpriteSheets) {
        const Picture p = BitmapResource(s.id);
        if (p.pixels.empty()) continue;
        const int fw = s.width / s.frames, fh = s.height;
        for (int f = 0; f < s.frames; ++f) {
            std::vector<bool> reached(std::size_t(fw) * fh, false);
            std::vector<std::pair<int, int>> stack;
            int opaque = 0;
            for (int y = 0; y < fh; ++y) {
                for (int x = 0; x < fw; ++x) {
                    const bool transparent = p.At(f * fw + x, y) == kTransparent;
                    opaque += !transparent;
                    const bool border = x == 0 || y == 0 || x == fw - 1 || y == fh - 1;
                    if (border) {
                        EXPECT_TRUE(transparent)
                            << s.id << " frame " << f << " at " << x << "," << y;
                    }
                    if (border && transparent) {
                        reached[std::size_t(y) * fw + x] = true;
                        stack.push_back({x, y});
                    }
                }
            }
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                for (const auto& [dx, dy] :
                     {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= fw || ny >= fh) continue;
                    const std::size_t k = std::size_t(ny) * fw + nx;
                    if (reached[k] || p.At(f * fw + nx, ny) != kTransparent) continue;
                    reached[k] = true;
                    stack.push_back({nx, ny});
                }
            }
            int enclosed = 0;
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x)
                    enclosed +=
                        p.At(f * fw + x, y) == kTransparent && !reached[std::size_t(y) * fw + x];
            EXPECT_EQ(enclosed, 0) << "bitmap " << s.id << " frame " << f;
            if (s.id != 148) {
                EXPECT_GT(opaque, fw * fh / 5) << "bitmap " << s.id << " frame " << f;
            }
        }
    }
}

TEST(ResourceCatalogue, CraftFramesShowTheSpinFrameByFrame) {
    for (const SheetCase& s : kSpriteSheets) {
        if (s.id == 148) continue;
        const Picture p = BitmapResource(s.id);
        if (p.pixels.empty()) continue;
        const int fw = s.width / s.frames;
        // Every step of the loop, the last back to the first included, changes the picture.
        for (int f = 0; f < s.frames; ++f) {
            const int next = (f + 1) % s.frames;
            int differing = 0;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < fw; ++x)
                    differing += p.At(f * fw + x, y) != p.At(next * fw + x, y);
            EXPECT_GT(differing, 0) << "bitmap " << s.id << " frames " << f << " and " << next;
        }
    }
}

TEST(ResourceCatalogue, StarsAreASinglePixelAFivePixelPlusAndANinePixelPlus) {
    const Picture p = BitmapResource(148);
    ASSERT_EQ(p.pixels.size(), 24u * 8u);
    const auto grey = [&](int x, int y) {
        const Colour c = p.table[p.At(x, y)];
        return c.r == c.g && c.g == c.b ? int(c.r) : -1;
    };
    for (int f = 0; f < 3; ++f) {
        // The pixel pattern of each frame: distance from the centre pixel along one axis only.
        int count = 0, cx = 0, cy = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (p.At(8 * f + x, y) != kTransparent) {
                    ++count;
                    cx += x;
                    cy += y;
                }
        ASSERT_EQ(count, f == 0 ? 1 : f == 1 ? 5 : 9) << "frame " << f;
        cx /= count;
        cy /= count;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int d = std::abs(x - cx) + std::abs(y - cy);
                const bool onPlus = (x == cx || y == cy) && d <= f;
                EXPECT_EQ(p.At(8 * f + x, y) != kTransparent, onPlus)
                    << "frame " << f << " " << x << "," << y;
                if (onPlus) {
                    EXPECT_GE(grey(8 * f + x, y), 0) << "frame " << f << " pixel is not grey";
                }
            }
        }
        const int centre = grey(8 * f + cx, cy);
        if (f == 0) {
            EXPECT_TRUE(centre >= 150 && centre <= 220) << "light grey, got " << centre;
        } else {
            EXPECT_LT(grey(8 * f + cx + f, cy), centre) << "arms darker than the centre";
        }
        if (f == 2) {
            EXPECT_GE(centre, 230) << "near-white centre";
        }
    }
}

TEST(ResourceCatalogue, DialogPicturesShareATableWithTheFaceColourAt7AndAsBackground) {
    const Picture first = BitmapResource(kPictures[0]);
    ExpectStaticColours(first, kPictures[0]);
    EXPECT_EQ(first.table[7], (Colour{192, 192, 192}));
    for (const UINT id : kPictures) {
        const Picture p = BitmapResource(id);
        if (p.pixels.empty()) continue;
        EXPECT_TRUE(p.table == first.table) << "bitmap " << id << " has a table of its own";
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{p.width - 1, 0}, std::pair{0, p.height - 1},
              std::pair{p.width - 1, p.height - 1}})
            EXPECT_EQ(p.At(x, y), 7) << "bitmap " << id << " corner " << x << "," << y;
        // The picture is more than its background.
        std::set<BYTE> used(p.pixels.begin(), p.pixels.end());
        EXPECT_GT(used.size(), 20u) << "bitmap " << id;
    }
    const Picture sprite = BitmapResource(134);
    EXPECT_FALSE(sprite.table == first.table) << "the pictures have a table of their own";
}

TEST(ResourceCatalogue, EncodedLogoDecodesToTheUncompressedCopy) {
    const char* dir = std::getenv("ORVANDEL_TEST_BINARY_DIR");
    ASSERT_NE(dir, nullptr) << "ORVANDEL_TEST_BINARY_DIR names the build tree";
    const std::string path = std::string(dir) + "/res/art/154-plain.bmp";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 14u);
    ASSERT_EQ(bytes[0], 'B');
    ASSERT_EQ(bytes[1], 'M');
    const Picture plain = ParseDib(std::span<const BYTE>(bytes).subspan(14), path);
    ASSERT_EQ(plain.compression, BI_RGB);

    const Picture logo = BitmapResource(154);
    ASSERT_EQ(logo.compression, BI_RLE8);
    EXPECT_LT(logo.sizeImage, plain.sizeImage) << "the encoding saves nothing";
    EXPECT_TRUE(logo.table == plain.table);
    ASSERT_EQ(logo.pixels.size(), plain.pixels.size());
    EXPECT_TRUE(logo.pixels == plain.pixels)
        << "the encoded logo differs from its uncompressed copy";
}

TEST(ResourceCatalogue, BlankCursorIsThirtyTwoSquareAndShowsNothing) {
    win::CursorImage cursor;
    ASSERT_TRUE(win::LoadCursorImage(132, &cursor));
    EXPECT_EQ(cursor.width, 32);
    EXPECT_EQ(cursor.height, 32);
    EXPECT_EQ(cursor.hotSpotX, 0);
    EXPECT_EQ(cursor.hotSpotY, 0);
    EXPECT_EQ(cursor.andMask, std::vector<BYTE>(32 * 32, 1));
    EXPECT_EQ(cursor.xorMask, std::vector<BYTE>(32 * 32, 0));
}

struct ExpectedIconImage {
    int side, colours, bits;
    bool someTransparent;
};

// Checks icon group `id` against `expected`, image by image: the group's entry, the image's
// header, and the share of its AND mask that is set.
void ExpectIconGroup(UINT id, std::span<const ExpectedIconImage> expected) {
    const std::span<const BYTE> group = win::ResourceBytes(RT_GROUP_ICON_ID, id);
    ASSERT_GE(group.size(), 6u) << id;
    EXPECT_EQ(U16(group, 0), 0);
    EXPECT_EQ(U16(group, 2), 1);
    ASSERT_EQ(U16(group, 4), expected.size()) << id;
    ASSERT_GE(group.size(), 6u + expected.size() * 14);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedIconImage& x = expected[i];
        const std::size_t e = 6 + 14 * i;
        EXPECT_EQ(group[e], x.side) << id << ": " << i;
        EXPECT_EQ(group[e + 1], x.side) << id << ": " << i;
        EXPECT_EQ(group[e + 2], x.colours) << id << ": " << i;
        EXPECT_EQ(U16(group, e + 6), x.bits) << id << ": " << i;
        const std::span<const BYTE> image = win::ResourceBytes(RT_ICON_ID, U16(group, e + 12));
        ASSERT_EQ(image.size(), U32(group, e + 8)) << id << ": " << i;
        ASSERT_GE(image.size(), 40u);
        EXPECT_EQ(int(U32(image, 4)), x.side) << id << ": " << i;
        EXPECT_EQ(int(U32(image, 8)), 2 * x.side) << id << ": " << i;
        EXPECT_EQ(U16(image, 14), x.bits) << id << ": " << i;
        // Colour rows, then the AND mask; check the mask's share of set bits.
        const int side = x.side;
        const std::size_t colourRows = std::size_t((side * x.bits + 31) / 32 * 4) * side;
        const std::size_t maskStride = std::size_t((side + 31) / 32 * 4);
        const std::size_t maskStart = 40 + 4 * (std::size_t(1) << x.bits) + colourRows;
        ASSERT_EQ(image.size(), maskStart + maskStride * side) << id << ": " << i;
        int transparent = 0;
        for (int y = 0; y < side; ++y)
            for (int px = 0; px < side; ++px)
                transparent += (image[maskStart + y * maskStride + px / 8] >> (7 - px % 8)) & 1;
        if (x.someTransparent) {
            EXPECT_GT(transparent, 0) << id << ": " << i;
            EXPECT_LT(transparent, side * side * 3 / 4)
                << id << ": " << i << ": the craft should fill the icon";
        } else {
            EXPECT_EQ(transparent, 0) << id << ": " << i << ": the sky fills the whole image";
        }
    }
}

TEST(ResourceCatalogue, IconGroupHoldsThreeImagesOfTheRightSizesAndDepths) {
    const ExpectedIconImage expected[] = {{32, 16, 4, false}, {16, 16, 4, false}, {32, 0, 8, true}};
    ExpectIconGroup(128, expected);
}

// Window managers and docks show icons larger than 32 pixels: the 48-pixel craft is an icon of
// its own, beside the program's.
TEST(ResourceCatalogue, LargeWindowIconIsOneFortyEightPixelCraft) {
    const ExpectedIconImage expected[] = {{48, 0, 8, true}};
    ExpectIconGroup(129, expected);
}

TEST(ResourceCatalogue, TitleStringIsOrvandel) {
    char title[64];
    ASSERT_EQ(LoadString(nullptr, 57344, title, sizeof title), 8);
    EXPECT_STREQ(title, "Orvandel");
}

// A node of the version record: length, value length, type, key, then value and children, each
// DWORD-aligned from the record's start.
struct VersionNode {
    std::u16string key;
    std::span<const BYTE> value;
    WORD type = 0;
    std::vector<VersionNode> children;
};

std::optional<VersionNode> ParseVersionNode(std::span<const BYTE> bytes, std::size_t start,
                                            std::size_t limit) {
    if (start + 6 > limit) return std::nullopt;
    const std::size_t length = U16(bytes, start);
    const std::size_t valueLength = U16(bytes, start + 2);
    VersionNode node;
    node.type = U16(bytes, start + 4);
    if (length < 6 || start + length > limit) return std::nullopt;
    const std::size_t end = start + length;
    std::size_t at = start + 6;
    for (;;) {
        if (at + 2 > end) return std::nullopt;
        const WORD c = U16(bytes, at);
        at += 2;
        if (c == 0) break;
        node.key.push_back(char16_t(c));
    }
    at = (at + 3) & ~std::size_t(3);
    const std::size_t valueBytes =
        node.type == 1 ? valueLength * 2 : valueLength;  // text counts units
    if (at + valueBytes > end) return std::nullopt;
    node.value = bytes.subspan(at, valueBytes);
    at = (at + valueBytes + 3) & ~std::size_t(3);
    while (at < end) {
        auto child = ParseVersionNode(bytes, at, end);
        if (!child) return std::nullopt;
        at = (at + U16(bytes, at) + 3) & ~std::size_t(3);
        node.children.push_back(std::move(*child));
    }
    return node;
}

const VersionNode* Child(const VersionNode& node, const std::u16string& key) {
    for (const VersionNode& c : node.children)
        if (c.key == key) return &c;
    return nullptr;
}

std::u16string Text(const VersionNode& node) {
    std::u16string s;
    for (std::size_t i = 0; i + 1 < node.value.size(); i += 2) {
        const char16_t c = char16_t(U16(node.value, i));
        if (c == 0) break;
        s.push_back(c);
    }
    return s;
}

TEST(ResourceCatalogue, VersionRecordNamesVersionOneFourForEnglishUk) {
    const std::span<const BYTE> bytes = win::ResourceBytes(RT_VERSION_ID, 1);
    ASSERT_FALSE(bytes.empty());
    const auto root = ParseVersionNode(bytes, 0, bytes.size());
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->key, u"VS_VERSION_INFO");
    ASSERT_EQ(root->value.size(), 52u);
    const std::span<const BYTE> fixed = root->value;
    EXPECT_EQ(U32(fixed, 0), 0xFEEF04BDu);
    EXPECT_EQ(U32(fixed, 8), 0x00010004u) << "file version 1.4";
    EXPECT_EQ(U32(fixed, 12), 0u) << "file version .0.0";
    EXPECT_EQ(U32(fixed, 16), 0x00010004u) << "product version 1.4";
    EXPECT_EQ(U32(fixed, 20), 0u);
    EXPECT_EQ(U32(fixed, 32), 0x4u) << "32-bit Windows";
    EXPECT_EQ(U32(fixed, 36), 0x1u) << "application";

    const VersionNode* strings = Child(*root, u"StringFileInfo");
    ASSERT_NE(strings, nullptr);
    ASSERT_EQ(strings->children.size(), 1u) << "one string table";
    const VersionNode& table = strings->children[0];
    EXPECT_EQ(table.key, u"080904B0");
    const std::pair<std::u16string, std::u16string> values[] = {
        {u"FileDescription", u"Orvandel"}, {u"InternalName", u"Orvandel"},
        {u"ProductName", u"Orvandel"},     {u"CompanyName", u"Brackwyn"},
        {u"FileVersion", u"1, 4, 0, 0"},   {u"ProductVersion", u"1, 4, 0, 0"},
    };
    for (const auto& [key, text] : values) {
        const VersionNode* v = Child(table, key);
        ASSERT_NE(v, nullptr) << std::string(key.begin(), key.end());
        EXPECT_EQ(Text(*v), text) << std::string(key.begin(), key.end());
    }
    for (const std::u16string key : {u"LegalCopyright", u"OriginalFilename"}) {
        const VersionNode* v = Child(table, key);
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(Text(*v).empty());
    }

    const VersionNode* vars = Child(*root, u"VarFileInfo");
    ASSERT_NE(vars, nullptr);
    const VersionNode* translation = Child(*vars, u"Translation");
    ASSERT_NE(translation, nullptr);
    ASSERT_EQ(translation->value.size(), 4u);
    EXPECT_EQ(U16(translation->value, 0), 0x0809);
    EXPECT_EQ(U16(translation->value, 2), 1200);
}

TEST(ResourceCatalogue, EveryResourceIsPresentAndTaggedEnglishUk) {
    const win::ResourceImage& image = win::ResourceImage::Program();
    ASSERT_TRUE(image.IsValid());
    ASSERT_FALSE(image.Entries().empty());
    for (const win::ResourceEntry& e : image.Entries())
        EXPECT_EQ(e.language, 0x0809) << "type " << e.type.number << " id " << e.name.number;

    const std::pair<UINT, UINT> expected[] = {
        {RT_BITMAP_ID, 134},     {RT_BITMAP_ID, 141},
        {RT_BITMAP_ID, 146},     {RT_BITMAP_ID, 149},
        {RT_BITMAP_ID, 151},     {RT_BITMAP_ID, 148},
        {RT_BITMAP_ID, 140},     {RT_BITMAP_ID, 142},
        {RT_BITMAP_ID, 143},     {RT_BITMAP_ID, 150},
        {RT_BITMAP_ID, 154},     {RT_GROUP_CURSOR_ID, 132},
        {RT_GROUP_ICON_ID, 128}, {RT_DIALOG_ID, 130},
        {RT_DIALOG_ID, 100},     {RT_STRING_ID, 57344 / 16 + 1},
        {RT_VERSION_ID, 1},
    };
    for (const auto& [type, id] : expected)
        EXPECT_NE(image.Find(type, id), nullptr) << type << "/" << id;
}

}  // namespace
