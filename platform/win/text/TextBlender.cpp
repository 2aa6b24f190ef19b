// Glyph coverage blending into Rgb32, Indexed8 and Mono1 surfaces.
#include "platform/win/text/TextBlender.h"

#include <algorithm>
#include <unordered_map>

#include "gfx/Color.h"
#include "gfx/Display.h"

namespace win::text {

namespace {

std::uint32_t PixelRgb(std::uint32_t pixel, gfx::PixelFormat format) {
    switch (format) {
        case gfx::PixelFormat::Mono1:
            return pixel ? gfx::kWhiteRgb32 : 0;
        case gfx::PixelFormat::Indexed8:
            return gfx::Display::SystemPaletteRgb()[pixel & 0xFFu];
        case gfx::PixelFormat::Rgb32:
            return pixel & 0x00FFFFFFu;
    }
    return 0;
}

std::uint8_t Mix(std::uint8_t dst, std::uint8_t src, int alpha) {
    return std::uint8_t(dst + ((int(src) - int(dst)) * alpha + (src >= dst ? 127 : -127)) / 255);
}

std::uint32_t MixRgb(std::uint32_t dst, std::uint32_t src, int alpha) {
    return gfx::PackRgb(Mix(gfx::RedOf(dst), gfx::RedOf(src), alpha),
                        Mix(gfx::GreenOf(dst), gfx::GreenOf(src), alpha),
                        Mix(gfx::BlueOf(dst), gfx::BlueOf(src), alpha));
}

}  // namespace

std::uint8_t NearestSystemIndex(std::uint32_t rgb) {
    // Anti-aliased edges repeat a handful of blends over and over; matching each against 256
    // entries every time would dominate the cost of drawing text on the 8-bit display.
    static std::unordered_map<std::uint32_t, std::uint8_t> cache;
    static std::uint64_t generation = 0;
    const gfx::SystemPalette& system = gfx::Display::System();
    if (generation != system.generation() || cache.size() > 4096) {
        cache.clear();
        generation = system.generation();
    }
    auto found = cache.find(rgb);
    if (found != cache.end()) return found->second;
    const auto index =
        std::uint8_t(system.Nearest(gfx::RedOf(rgb), gfx::GreenOf(rgb), gfx::BlueOf(rgb)));
    cache.emplace(rgb, index);
    return index;
}

TextBlender::TextBlender(gfx::Surface& target, std::uint32_t textPixel, const gfx::IntRect& clip)
    : m_target(target),
      m_textPixel(textPixel),
      m_textRgb(PixelRgb(textPixel, target.format())),
      m_clip(clip.intersected({0, 0, target.width(), target.height()})) {}

std::uint32_t TextBlender::Blend(std::uint32_t dst, int alpha) {
    if (alpha >= 255) return m_textPixel;
    switch (m_target.format()) {
        case gfx::PixelFormat::Mono1:
            return alpha >= 128 ? m_textPixel : dst;
        case gfx::PixelFormat::Rgb32:
            return MixRgb(dst, m_textRgb, alpha);
        case gfx::PixelFormat::Indexed8:
            return NearestSystemIndex(
                MixRgb(PixelRgb(dst, gfx::PixelFormat::Indexed8), m_textRgb, alpha));
    }
    return dst;
}

void TextBlender::AddWritten(const gfx::IntRect& r) {
    if (r.empty()) return;
    if (m_written.empty()) {
        m_written = r;
        return;
    }
    m_written = {std::min(m_written.left, r.left), std::min(m_written.top, r.top),
                 std::max(m_written.right, r.right), std::max(m_written.bottom, r.bottom)};
}

void TextBlender::DrawGlyph(const Glyph& glyph, int x, int baseline) {
    if (glyph.coverage.empty()) return;
    const gfx::IntRect box =
        gfx::IntRect::FromSize(x + glyph.left, baseline - glyph.top, glyph.width, glyph.height);
    const gfx::IntRect area = box.intersected(m_clip);
    if (area.empty()) return;
    const bool wide = m_target.format() == gfx::PixelFormat::Rgb32;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* cover =
            glyph.coverage.data() + std::size_t(y - box.top) * std::size_t(glyph.width);
        for (int px = area.left; px < area.right; ++px) {
            const int alpha = cover[px - box.left];
            if (alpha == 0) continue;
            if (wide) {
                std::uint32_t& d = m_target.Row32(y)[px];
                d = Blend(d, alpha);
            } else {
                std::uint8_t& d = m_target.Row8(y)[px];
                d = std::uint8_t(Blend(d, alpha));
            }
        }
    }
    AddWritten(area);
}

void TextBlender::Fill(const gfx::IntRect& rect, std::uint32_t pixel) {
    const gfx::IntRect area = rect.intersected(m_clip);
    if (area.empty()) return;
    for (int y = area.top; y < area.bottom; ++y) {
        if (m_target.format() == gfx::PixelFormat::Rgb32)
            std::fill(m_target.Row32(y) + area.left, m_target.Row32(y) + area.right, pixel);
        else
            std::fill(m_target.Row8(y) + area.left, m_target.Row8(y) + area.right,
                      std::uint8_t(pixel));
    }
    AddWritten(area);
}

}  // namespace win::text
