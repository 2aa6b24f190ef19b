#include "IconFile.h"

#include <stdexcept>

#include "BmpFile.h"
#include "ByteWriter.h"

namespace artgen {

namespace {

constexpr std::uint32_t kDirectorySize = 6;
constexpr std::uint32_t kEntrySize = 16;

void PutInfoHeader(ByteWriter& w, int width, int height, int bitsPerPixel, std::uint32_t imageBytes,
                   std::uint32_t coloursUsed) {
    w.U32(40);
    w.U32(std::uint32_t(width));
    w.U32(std::uint32_t(height * 2));  // the colour rows and the mask rows
    w.U16(1);
    w.U16(std::uint32_t(bitsPerPixel));
    w.U32(0);
    w.U32(imageBytes);
    w.U32(0);
    w.U32(0);
    w.U32(coloursUsed);
    w.U32(0);
}

std::vector<std::uint8_t> MaskRows(int width, int height, const std::vector<bool>& set) {
    const int stride = DibStride(width, 1);
    std::vector<std::uint8_t> rows(std::size_t(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (set[std::size_t(y) * width + x])
                rows[std::size_t(height - 1 - y) * stride + x / 8] |= std::uint8_t(0x80 >> (x % 8));
    return rows;
}

std::vector<std::uint8_t> ColourRows(const IconImage& image) {
    const int w = image.pixels.Width(), h = image.pixels.Height();
    const int stride = DibStride(w, image.bitsPerPixel);
    std::vector<std::uint8_t> rows(std::size_t(stride) * h, 0);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = rows.data() + std::size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t index = image.pixels.At(x, y);
            if (image.bitsPerPixel == 8) {
                row[x] = index;
            } else {
                if (index > 15) throw std::logic_error("16-colour icon pixel out of range");
                row[x / 2] |= std::uint8_t(x % 2 == 0 ? index << 4 : index);
            }
        }
    }
    return rows;
}

std::vector<std::uint8_t> EncodeIconImage(const IconImage& image) {
    const int w = image.pixels.Width(), h = image.pixels.Height();
    if (image.bitsPerPixel != 4 && image.bitsPerPixel != 8)
        throw std::logic_error("icons here are 16 or 256 colours");
    const int colours = 1 << image.bitsPerPixel;
    const std::vector<std::uint8_t> colourRows = ColourRows(image);
    const std::vector<std::uint8_t> maskRows = MaskRows(w, h, image.transparent);
    ByteWriter b;
    PutInfoHeader(b, w, h, image.bitsPerPixel, std::uint32_t(colourRows.size() + maskRows.size()),
                  0);
    for (int i = 0; i < colours; ++i) {
        const Rgb8 c = image.pixels.Table()[i];
        b.U8(c.b);
        b.U8(c.g);
        b.U8(c.r);
        b.U8(0);
    }
    b.Append(colourRows);
    b.Append(maskRows);
    return b.Bytes();
}

}  // namespace

std::vector<std::uint8_t> EncodeIconFile(const std::vector<IconImage>& images) {
    std::vector<std::vector<std::uint8_t>> encoded;
    for (const IconImage& image : images) encoded.push_back(EncodeIconImage(image));
    ByteWriter w;
    w.U16(0);
    w.U16(1);  // icon
    w.U16(std::uint32_t(images.size()));
    std::uint32_t offset = kDirectorySize + kEntrySize * std::uint32_t(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        w.U8(std::uint32_t(image.pixels.Width()));
        w.U8(std::uint32_t(image.pixels.Height()));
        w.U8(image.bitsPerPixel == 4 ? 16 : 0);  // 0 stands for 256 colours
        w.U8(0);
        w.U16(1);
        w.U16(std::uint32_t(image.bitsPerPixel));
        w.U32(std::uint32_t(encoded[i].size()));
        w.U32(offset);
        offset += std::uint32_t(encoded[i].size());
    }
    for (const auto& bytes : encoded) w.Append(bytes);
    return w.Bytes();
}

std::vector<std::uint8_t> EncodeBlankCursorFile() {
    constexpr int kSide = 32;
    const std::vector<std::uint8_t> xorRows(std::size_t(DibStride(kSide, 1)) * kSide, 0x00);
    const std::vector<std::uint8_t> andRows(std::size_t(DibStride(kSide, 1)) * kSide, 0xFF);
    ByteWriter image;
    PutInfoHeader(image, kSide, kSide, 1, std::uint32_t(xorRows.size() + andRows.size()), 2);
    image.U32(0x00000000);  // black
    image.U32(0x00FFFFFF);  // white
    image.Append(xorRows);
    image.Append(andRows);

    ByteWriter w;
    w.U16(0);
    w.U16(2);  // cursor
    w.U16(1);
    w.U8(kSide);
    w.U8(kSide);
    w.U8(0);
    w.U8(0);
    w.U16(0);  // hot spot x
    w.U16(0);  // hot spot y
    w.U32(std::uint32_t(image.Size()));
    w.U32(kDirectorySize + kEntrySize);
    w.Append(image.Bytes());
    return w.Bytes();
}

}  // namespace artgen
