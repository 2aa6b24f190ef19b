// Decoding the program's icon group into ARGB images for the window manager.
#include "platform/win/window/WindowIcon.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace win {

namespace {

std::uint32_t U16(std::span<const BYTE> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t U32(std::span<const BYTE> b, std::size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) |
           (std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// Icons larger than this are not for a title bar or a task list.
constexpr int kMaxIconSide = 256;

}  // namespace

bool DecodeIconImage(std::span<const BYTE> data, backend::IconImage* out) {
    if (data.size() < 40 || U32(data, 0) < 40 || U32(data, 0) > data.size()) return false;
    const std::int32_t width = std::int32_t(U32(data, 4));
    const std::int32_t doubled = std::int32_t(U32(data, 8));
    const unsigned bits = U16(data, 14);
    const std::uint32_t compression = U32(data, 16);
    if (width <= 0 || width > kMaxIconSide || doubled <= 0 || doubled % 2 != 0 ||
        doubled / 2 > kMaxIconSide || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    const int height = doubled / 2;

    std::size_t colours = 0;
    if (bits <= 8) {
        const std::uint32_t used = U32(data, 32);
        colours = used == 0 ? std::size_t(1) << bits : std::min<std::size_t>(used, 256);
    }
    const std::size_t tableStart = U32(data, 0);
    const std::size_t colourStride = (std::size_t(width) * bits + 31) / 32 * 4;
    const std::size_t maskStride = (std::size_t(width) + 31) / 32 * 4;
    const std::size_t colourStart = tableStart + 4 * colours;
    const std::size_t maskStart = colourStart + colourStride * std::size_t(height);
    if (maskStart + maskStride * std::size_t(height) > data.size()) return false;

    backend::IconImage image;
    image.width = width;
    image.height = height;
    image.argb.assign(std::size_t(width) * std::size_t(height), 0);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom first.
        const std::size_t row = colourStart + colourStride * std::size_t(height - 1 - y);
        const std::size_t maskRow = maskStart + maskStride * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgb = 0, alpha = 0xFF;
            if (bits <= 8) {
                const std::size_t bit = std::size_t(x) * bits;
                const unsigned index =
                    (data[row + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index < colours) rgb = U32(data, tableStart + 4 * index) & 0xFFFFFF;
            } else {
                const std::size_t at = row + std::size_t(x) * (bits / 8);
                rgb = data[at] | (data[at + 1] << 8) | (std::uint32_t(data[at + 2]) << 16);
                if (bits == 32) {
                    alpha = data[at + 3];
                    anyAlpha = anyAlpha || alpha != 0;
                }
            }
            const bool masked = (data[maskRow + std::size_t(x) / 8] >> (7 - x % 8)) & 1;
            if (masked && bits != 32) alpha = 0;
            image.argb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = (alpha << 24) | rgb;
        }
    }
    if (bits == 32 && !anyAlpha) {
        // A 32-bit image without alpha values takes its transparency from the mask.
        for (int y = 0; y < height; ++y) {
            const std::size_t maskRow = maskStart + maskStride * std::size_t(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const bool masked = (data[maskRow + std::size_t(x) / 8] >> (7 - x % 8)) & 1;
                std::uint32_t& p = image.argb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                p = (p & 0xFFFFFF) | (masked ? 0u : 0xFF000000u);
            }
        }
    }
    *out = std::move(image);
    return true;
}

std::vector<backend::IconImage> IconImagesOf(const ResourceImage& resources) {
    std::vector<const ResourceEntry*> groups;
    for (const ResourceEntry& e : resources.Entries())
        if (e.type.isNumber && e.type.number == RT_GROUP_ICON_ID && e.name.isNumber)
            groups.push_back(&e);
    std::sort(groups.begin(), groups.end(), [](const ResourceEntry* a, const ResourceEntry* b) {
        return a->name.number < b->name.number;
    });
    std::map<int, std::pair<unsigned, backend::IconImage>> bySide;  // side -> (bits, image)
    for (const ResourceEntry* group : groups) {
        // A size that an earlier group holds is not taken from a later one.
        std::map<int, std::pair<unsigned, backend::IconImage>> added;
        // The group: reserved, type 1, count, then one 14-byte entry per image ending in its id.
        const std::span<const BYTE> g = group->data;
        if (g.size() < 6 || U16(g, 2) != 1) continue;
        const std::size_t count = std::min<std::size_t>(U16(g, 4), (g.size() - 6) / 14);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t e = 6 + 14 * i;
            const ResourceEntry* icon = resources.Find(RT_ICON_ID, UINT(U16(g, e + 12)));
            backend::IconImage image;
            if (!icon || !DecodeIconImage(icon->data, &image) || bySide.count(image.width))
                continue;
            const unsigned bits = U16(icon->data, 14);
            auto found = added.find(image.width);
            if (found == added.end() || found->second.first < bits)
                added[image.width] = {bits, std::move(image)};
        }
        bySide.merge(added);
    }
    std::vector<backend::IconImage> images;
    for (auto& [side, entry] : bySide) images.push_back(std::move(entry.second));
    return images;
}

const std::vector<backend::IconImage>& ProgramIconImages() {
    static const std::vector<backend::IconImage> images = IconImagesOf(ResourceImage::Program());
    return images;
}

}  // namespace win
