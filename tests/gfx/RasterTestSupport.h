// Helpers shared by the raster tests: random surfaces, surface comparison, 8-bit DIB encoders.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gfx/Surface.h"

namespace raster_test {

// A surface of random pixels valid for its format (0/1 for Mono1).
inline gfx::Surface RandomSurface(std::mt19937& rng, int w, int h, gfx::PixelFormat format) {
    gfx::Surface s(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = rng();
            if (format == gfx::PixelFormat::Mono1)
                v &= 1u;
            else if (format == gfx::PixelFormat::Indexed8)
                v &= 0xFFu;
            else
                v &= 0x00FFFFFFu;
            s.SetPixelAt(x, y, v);
        }
    return s;
}

// Empty string when equal, else the first differing pixel.
inline std::string Difference(const gfx::Surface& a, const gfx::Surface& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format())
        return "surfaces differ in size or format";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(a.PixelAt(x, y)) + " vs " +
                       std::to_string(b.PixelAt(x, y));
    return {};
}

// An 8-bit picture as rows of indices, top row first.
struct IndexImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height
    std::uint8_t at(int x, int y) const {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// Random picture with runs, so that RLE8 uses both encoded and absolute runs.
inline IndexImage RandomRunImage(std::mt19937& rng, int w, int h) {
    IndexImage img{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h))};
    std::size_t i = 0;
    while (i < img.pixels.size()) {
        const std::uint8_t v = std::uint8_t(rng());
        std::size_t run = (rng() % 3 == 0) ? 1 + rng() % 40 : 1;
        for (; run > 0 && i < img.pixels.size(); --run) img.pixels[i++] = v;
    }
    return img;
}

// Uncompressed bottom-up rows, each padded to 4 bytes.
inline std::vector<std::uint8_t> EncodeRgb(const IndexImage& img) {
    const int stride = (img.width + 3) & ~3;
    std::vector<std::uint8_t> out(std::size_t(stride) * std::size_t(img.height), 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            out[std::size_t(img.height - 1 - y) * std::size_t(stride) + std::size_t(x)] =
                img.at(x, y);
    return out;
}

// RLE8: encoded runs of two or more, absolute runs of three or more single pixels, bottom-up,
// end of line after each row and end of bitmap at the end.
inline std::vector<std::uint8_t> EncodeRle8(const IndexImage& img) {
    std::vector<std::uint8_t> out;
    for (int row = img.height - 1; row >= 0; --row) {
        int x = 0;
        while (x < img.width) {
            int run = 1;
            while (x + run < img.width && run < 255 && img.at(x + run, row) == img.at(x, row))
                ++run;
            if (run >= 2) {
                out.push_back(std::uint8_t(run));
                out.push_back(img.at(x, row));
                x += run;
                continue;
            }
            // Gather singles up to the next run of two.
            int n = 1;
            while (x + n < img.width && n < 255 &&
                   !(x + n + 1 < img.width && img.at(x + n, row) == img.at(x + n + 1, row)))
                ++n;
            if (n < 3) {
                for (int k = 0; k < n; ++k) {
                    out.push_back(1);
                    out.push_back(img.at(x + k, row));
                }
            } else {
                out.push_back(0);
                out.push_back(std::uint8_t(n));
                for (int k = 0; k < n; ++k) out.push_back(img.at(x + k, row));
                if (n & 1) out.push_back(0);
            }
            x += n;
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

}  // namespace raster_test
