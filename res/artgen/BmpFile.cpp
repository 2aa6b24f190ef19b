#include "BmpFile.h"

#include "ByteWriter.h"
#include "Rle8Encoder.h"

namespace artgen {

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kColourTableSize = 256 * 4;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

std::vector<std::uint8_t> UncompressedRows(const IndexedImage& image) {
    const int stride = DibStride(image.Width(), 8);
    std::vector<std::uint8_t> rows(std::size_t(stride) * image.Height(), 0);
    for (int y = 0; y < image.Height(); ++y) {
        std::uint8_t* row = rows.data() + std::size_t(image.Height() - 1 - y) * stride;
        for (int x = 0; x < image.Width(); ++x) row[x] = image.At(x, y);
    }
    return rows;
}

}  // namespace

std::vector<std::uint8_t> EncodeDib(const IndexedImage& image, BmpCompression compression) {
    const std::vector<std::uint8_t> pixels =
        compression == BmpCompression::Rle8 ? EncodeRle8(image) : UncompressedRows(image);
    ByteWriter w;
    w.U32(kInfoHeaderSize);
    w.U32(std::uint32_t(image.Width()));
    w.U32(std::uint32_t(image.Height()));  // positive: bottom-up rows
    w.U16(1);
    w.U16(8);
    w.U32(compression == BmpCompression::Rle8 ? kBiRle8 : kBiRgb);
    w.U32(std::uint32_t(pixels.size()));
    w.U32(kPixelsPerMetre);
    w.U32(kPixelsPerMetre);
    w.U32(256);
    w.U32(256);
    for (int i = 0; i < ColorTable::kSize; ++i) {
        const Rgb8 c = image.Table()[i];
        w.U8(c.b);
        w.U8(c.g);
        w.U8(c.r);
        w.U8(0);
    }
    w.Append(pixels);
    return w.Bytes();
}

std::vector<std::uint8_t> EncodeBmpFile(const IndexedImage& image, BmpCompression compression) {
    const std::vector<std::uint8_t> dib = EncodeDib(image, compression);
    ByteWriter w;
    w.U8('B');
    w.U8('M');
    w.U32(std::uint32_t(kFileHeaderSize + dib.size()));
    w.U16(0);
    w.U16(0);
    w.U32(kFileHeaderSize + kInfoHeaderSize + kColourTableSize);
    w.Append(dib);
    return w.Bytes();
}

}  // namespace artgen
