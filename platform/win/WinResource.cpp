#include "platform/win/WinResource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/win/TextUtf8.h"

#ifdef _WIN32
#include "platform/backend/ProgramResources.h"
#else
// The compiled resource script, embedded by res/embed_res.S.
extern "C" const BYTE orvandel_res_begin[];
extern "C" const BYTE orvandel_res_end[];
#endif

namespace win {

namespace {

constexpr WORD kNumberMarker = 0xFFFF;
constexpr std::uint64_t kMinHeaderSize = 32;  // sizes, two numbers and the 16 fixed bytes
constexpr std::size_t kFixedTailSize = 16;
constexpr int kStringsPerBlock = 16;

// Little-endian reads that fail instead of leaving the span.
class Reader {
public:
    explicit Reader(std::span<const BYTE> bytes) : m_bytes(bytes) {}

    bool Has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }
    WORD U16(std::size_t offset) const {
        return WORD(m_bytes[offset] | (m_bytes[offset + 1] << 8));
    }
    DWORD U32(std::size_t offset) const {
        return DWORD(U16(offset)) | (DWORD(U16(offset + 2)) << 16);
    }
    std::span<const BYTE> Bytes() const { return m_bytes; }

private:
    std::span<const BYTE> m_bytes;
};

constexpr std::uint64_t AlignUp4(std::uint64_t v) { return (v + 3) & ~std::uint64_t(3); }

// Reads a type or name field at `offset`, which must end before `end`; advances offset past it.
bool ReadKey(const Reader& r, std::size_t end, std::size_t& offset, ResourceKey& key) {
    if (offset + 2 > end) return false;
    if (r.U16(offset) == kNumberMarker) {
        if (offset + 4 > end) return false;
        key.isNumber = true;
        key.number = r.U16(offset + 2);
        offset += 4;
        return true;
    }
    key.isNumber = false;
    key.name.clear();
    for (;;) {
        if (offset + 2 > end) return false;  // no terminator inside the header
        const WORD c = r.U16(offset);
        offset += 2;
        if (c == 0) return true;
        key.name.push_back(char16_t(c));
    }
}

char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// The platform's rule for a type or name argument: a small integer is a number, "#123" is the
// number 123, anything else a name compared without regard to case.
bool KeyMatches(const ResourceKey& key, LPCSTR wanted) {
    if (IS_INTRESOURCE(wanted))
        return key.isNumber && key.number == WORD(reinterpret_cast<std::uintptr_t>(wanted));
    if (wanted[0] == '#') {
        char* end = nullptr;
        const unsigned long n = std::strtoul(wanted + 1, &end, 10);
        return *end == '\0' && end != wanted + 1 && n <= 0xFFFF && key.isNumber && key.number == n;
    }
    if (key.isNumber) return false;
    const std::size_t length = std::strlen(wanted);
    if (length != key.name.size()) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (UpperAscii(char16_t(static_cast<unsigned char>(wanted[i]))) != UpperAscii(key.name[i]))
            return false;
    return true;
}

bool IsProgramEntry(const void* handle) {
    const auto& entries = ResourceImage::Program().Entries();
    if (entries.empty() || handle == nullptr) return false;
    const auto* p = static_cast<const ResourceEntry*>(handle);
    return p >= entries.data() && p < entries.data() + entries.size();
}

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const Reader& r, std::size_t offset, std::size_t units) {
    std::string out;
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t c = r.U16(offset + 2 * i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
            const char32_t low = r.U16(offset + 2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c);
    }
    return out;
}

// Length of the longest prefix of `text` of at most `limit` bytes that ends on a character
// boundary.
std::size_t WholeCharacters(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

ResourceImage::ResourceImage(std::span<const BYTE> bytes) {
    m_valid = Parse(bytes);
    if (!m_valid) m_entries.clear();
}

bool ResourceImage::Parse(std::span<const BYTE> bytes) {
    const Reader r(bytes);
    std::uint64_t offset = 0;
    while (offset < bytes.size()) {
        if (!r.Has(offset, 8)) return false;
        const DWORD dataSize = r.U32(std::size_t(offset));
        const DWORD headerSize = r.U32(std::size_t(offset + 4));
        // The data starts right after the header and must itself be DWORD-aligned.
        if (headerSize < kMinHeaderSize || headerSize % 4 != 0) return false;
        if (!r.Has(offset, std::uint64_t(headerSize) + dataSize)) return false;

        const std::size_t headerEnd = std::size_t(offset + headerSize);
        std::size_t field = std::size_t(offset + 8);
        ResourceEntry entry;
        if (!ReadKey(r, headerEnd, field, entry.type)) return false;
        if (!ReadKey(r, headerEnd, field, entry.name)) return false;
        field = std::size_t(offset + AlignUp4(field - offset));
        if (field + kFixedTailSize > headerEnd) return false;
        entry.dataVersion = r.U32(field);
        entry.memoryFlags = r.U16(field + 4);
        entry.language = r.U16(field + 6);
        entry.version = r.U32(field + 8);
        entry.characteristics = r.U32(field + 12);
        entry.data = bytes.subspan(headerEnd, dataSize);

        // The empty record of type 0 that opens a 32-bit image only marks the format.
        if (!(entry.type.isNumber && entry.type.number == 0)) m_entries.push_back(std::move(entry));
        offset = AlignUp4(std::uint64_t(headerEnd) + dataSize);
    }
    return true;
}

const ResourceEntry* ResourceImage::Find(UINT type, UINT id) const {
    return Find(MAKEINTRESOURCE(type), MAKEINTRESOURCE(id));
}

const ResourceEntry* ResourceImage::Find(LPCSTR type, LPCSTR name) const {
    if (type == nullptr || name == nullptr) return nullptr;
    for (const ResourceEntry& e : m_entries)
        if (KeyMatches(e.type, type) && KeyMatches(e.name, name)) return &e;
    return nullptr;
}

#ifdef _WIN32
namespace {

ResourceKey KeyOf(const backend::ResourceId& id) {
    ResourceKey key;
    key.isNumber = id.isNumber;
    key.number = id.number;
    key.name = id.name;
    return key;
}

}  // namespace

// On Windows the program's resources are its PE resources, which the system reads.
ResourceImage::ResourceImage(const std::vector<backend::ProgramResource>& resources) {
    m_valid = true;
    for (const backend::ProgramResource& r : resources) {
        ResourceEntry entry;
        entry.type = KeyOf(r.type);
        entry.name = KeyOf(r.name);
        entry.language = r.language;
        entry.data = r.data;
        m_entries.push_back(std::move(entry));
    }
}

const ResourceImage& ResourceImage::Program() {
    static const ResourceImage image(backend::ProgramResources());
    return image;
}
#else
const ResourceImage& ResourceImage::Program() {
    static const ResourceImage image(std::span<const BYTE>(
        orvandel_res_begin, std::size_t(orvandel_res_end - orvandel_res_begin)));
    return image;
}
#endif

std::span<const BYTE> ResourceBytes(UINT type, UINT id) {
    const ResourceEntry* e = ResourceImage::Program().Find(type, id);
    return e ? e->data : std::span<const BYTE>{};
}

bool LoadCursorImage(UINT groupId, CursorImage* out) {
    return ResourceImage::Program().LoadCursorImage(groupId, out);
}

bool ResourceImage::LoadCursorImage(UINT groupId, CursorImage* out) const {
    if (out == nullptr) return false;
    const auto bytesOf = [this](UINT type, UINT id) {
        const ResourceEntry* e = Find(type, id);
        return e ? e->data : std::span<const BYTE>{};
    };
    // The group directory: reserved 0, type 2, a count, then 14-byte entries ending in the id of
    // the RT_CURSOR resource that holds the image.
    const Reader group(bytesOf(RT_GROUP_CURSOR_ID, groupId));
    if (!group.Has(0, 6) || group.U16(0) != 0 || group.U16(2) != 2 || group.U16(4) == 0)
        return false;
    if (!group.Has(6, 14)) return false;
    const WORD imageId = group.U16(6 + 12);

    // The image: the hot spot, then a bitmap of twice the height, XOR rows then AND rows.
    const Reader image(bytesOf(RT_CURSOR_ID, imageId));
    if (!image.Has(0, 4 + sizeof(BITMAPINFOHEADER))) return false;
    const std::size_t header = 4;
    const DWORD infoSize = image.U32(header);
    const LONG width = LONG(image.U32(header + 4));
    const LONG doubledHeight = LONG(image.U32(header + 8));
    const WORD planes = image.U16(header + 12);
    const WORD bitCount = image.U16(header + 14);
    const DWORD compression = image.U32(header + 16);
    DWORD colours = image.U32(header + 32);
    if (infoSize < sizeof(BITMAPINFOHEADER) || planes != 1 || bitCount != 1 ||
        compression != BI_RGB)
        return false;
    constexpr LONG kMaxSide = 256;
    if (width <= 0 || width > kMaxSide || doubledHeight <= 0 || doubledHeight % 2 != 0 ||
        doubledHeight / 2 > kMaxSide)
        return false;
    if (colours == 0) colours = 2;
    if (colours > 2) return false;
    const int w = int(width), h = int(doubledHeight / 2);
    const std::uint64_t stride = (std::uint64_t(w) + 31) / 32 * 4;
    const std::uint64_t xorRows = header + std::uint64_t(infoSize) + 4ull * colours;
    const std::uint64_t andRows = xorRows + stride * h;
    if (!image.Has(xorRows, 2 * stride * h)) return false;

    CursorImage result;
    result.width = w;
    result.height = h;
    result.hotSpotX = image.U16(0);
    result.hotSpotY = image.U16(2);
    result.andMask.resize(std::size_t(w) * h);
    result.xorMask.resize(std::size_t(w) * h);
    const std::span<const BYTE> bytes = image.Bytes();
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom row first.
        const std::size_t row = std::size_t(stride) * std::size_t(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const BYTE bit = BYTE(0x80 >> (x % 8));
            const std::size_t i = std::size_t(y) * w + x;
            result.xorMask[i] = (bytes[std::size_t(xorRows) + row + x / 8] & bit) ? 1 : 0;
            result.andMask[i] = (bytes[std::size_t(andRows) + row + x / 8] & bit) ? 1 : 0;
        }
    }
    *out = std::move(result);
    return true;
}

int ResourceImage::LoadString(UINT id, char* buffer, int bufferMax) const {
    if (buffer == nullptr || bufferMax < 1) return 0;
    buffer[0] = '\0';
    // Strings travel in blocks of sixteen, block n + 1 holding ids 16n to 16n + 15, each a count
    // of UTF-16 units followed by the units.
    const std::uint64_t block = std::uint64_t(id) / kStringsPerBlock + 1;
    if (block > 0xFFFF) return 0;
    const ResourceEntry* e = Find(RT_STRING_ID, UINT(block));
    if (e == nullptr) return 0;
    const Reader r(e->data);
    std::uint64_t offset = 0;
    for (UINT i = 0; i < id % kStringsPerBlock; ++i) {
        if (!r.Has(offset, 2)) return 0;
        offset += 2 + 2ull * r.U16(std::size_t(offset));
    }
    if (!r.Has(offset, 2)) return 0;
    const std::size_t units = r.U16(std::size_t(offset));
    if (!r.Has(offset + 2, 2ull * units)) return 0;
    const std::string text = Utf16ToUtf8(r, std::size_t(offset + 2), units);
    const std::size_t n = WholeCharacters(text, std::size_t(bufferMax - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

}  // namespace win

HRSRC FindResource(HINSTANCE, LPCSTR name, LPCSTR type) {
    const win::ResourceEntry* e = win::ResourceImage::Program().Find(type, name);
    return reinterpret_cast<HRSRC>(const_cast<win::ResourceEntry*>(e));
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
    if (!win::IsProgramEntry(resource)) return nullptr;
    const auto* e = reinterpret_cast<const win::ResourceEntry*>(resource);
    // Data of no bytes still has a place in the image, so even an empty resource loads.
    return const_cast<BYTE*>(e->data.data());
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
    if (!win::IsProgramEntry(resource)) return 0;
    return DWORD(reinterpret_cast<const win::ResourceEntry*>(resource)->data.size());
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadString(HINSTANCE, UINT id, char* buffer, int bufferMax) {
    return win::ResourceImage::Program().LoadString(id, buffer, bufferMax);
}
