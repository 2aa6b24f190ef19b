// Test support for the Wayland tests' screenshots: grim's PPM pictures decoded, parts cut out
// and colours counted. Header-only.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/XvfbServer.h"

namespace test_support {

// Decodes a binary PPM (P6, maxval 255), the format grim writes with -t ppm.
inline bool DecodePpm(const std::string& bytes, Image* image, std::string* error) {
    auto fail = [&](const char* reason) {
        if (error != nullptr) *error = reason;
        return false;
    };
    std::size_t at = 0;
    auto token = [&]() {
        while (at < bytes.size()) {
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
            } else if (std::isspace(static_cast<unsigned char>(bytes[at]))) {
                ++at;
            } else {
                break;
            }
        }
        const std::size_t start = at;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        return bytes.substr(start, at - start);
    };
    if (token() != "P6") return fail("ppm: not a binary PPM");
    const long width = std::strtol(token().c_str(), nullptr, 10);
    const long height = std::strtol(token().c_str(), nullptr, 10);
    const long maxval = std::strtol(token().c_str(), nullptr, 10);
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768 || maxval != 255) {
        return fail("ppm: bad size or depth");
    }
    ++at;  // the one white-space character after the header
    const std::size_t size = std::size_t(width) * std::size_t(height) * 3;
    if (bytes.size() < at + size) return fail("ppm: truncated image");
    image->width = int(width);
    image->height = int(height);
    image->pixels.resize(std::size_t(width) * std::size_t(height));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    for (std::uint32_t& pixel : image->pixels) {
        pixel = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        p += 3;
    }
    return true;
}

// The part (x, y, width, height) of `image`.
inline Image Crop(const Image& image, int x, int y, int width, int height) {
    Image part;
    part.width = width;
    part.height = height;
    part.pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            const bool inside =
                row >= 0 && row < image.height && column >= 0 && column < image.width;
            part.pixels.push_back(inside ? image.At(column, row) : 0);
        }
    }
    return part;
}

inline int CountColour(const Image& image, std::uint32_t colour) {
    int n = 0;
    for (std::uint32_t p : image.pixels) n += (p & 0xFFFFFF) == colour;
    return n;
}

// A picture of four quadrants, each its own colour (top left, top right, bottom left, bottom
// right), so that a copy of it upside down, mirrored or offset shows.
constexpr std::uint32_t kQuadrants[4] = {0xCC2200, 0x22CC00, 0x0022CC, 0xEEEEEE};

inline Image QuadrantPicture(int width, int height) {
    Image picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.pixels.push_back(kQuadrants[(y >= height / 2) * 2 + (x >= width / 2)]);
        }
    }
    return picture;
}

}  // namespace test_support
