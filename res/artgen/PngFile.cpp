#include "PngFile.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <string>

namespace artgen {

namespace {

struct PngOutput {
    std::vector<std::uint8_t>* bytes;
    char error[200];
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    out->bytes->insert(out->bytes->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// libpng must not return to its caller after an error, so the handler jumps back into
// WriteRows, whose frame holds nothing that needs destroying.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* out = static_cast<PngOutput*>(png_get_error_ptr(png));
    std::strncpy(out->error, message, sizeof out->error - 1);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Returns false after a libpng error, with its message in out->error.
bool WriteRows(PngOutput* out, int width, int height, const std::uint8_t* rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, out, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendBytes, FlushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + std::size_t(y) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::uint8_t ToByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::vector<std::uint8_t> EncodePngFile(const CoverageImage& image) {
    const int width = image.Width(), height = image.Height();
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb8 c = ToRgb8(image.Colour(x, y));
            std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            const std::uint8_t alpha = ToByte(image.Coverage(x, y));
            p[0] = alpha ? c.r : 0;
            p[1] = alpha ? c.g : 0;
            p[2] = alpha ? c.b : 0;
            p[3] = alpha;
        }
    }
    std::vector<std::uint8_t> bytes;
    PngOutput out{&bytes, {}};
    if (!WriteRows(&out, width, height, rgba.data()))
        throw std::runtime_error(std::string("PNG encoding failed: ") +
                                 (out.error[0] ? out.error : "out of memory"));
    return bytes;
}

}  // namespace artgen
