#include "Rle8Encoder.h"

#include <algorithm>

namespace artgen {

namespace {

constexpr int kMaxRun = 255;
// Absolute mode needs at least three pixels: counts 0, 1 and 2 after the escape byte mean end of
// line, end of bitmap and delta.
constexpr int kMinAbsolute = 3;

int RunLength(const std::vector<std::uint8_t>& row, std::size_t start) {
    int n = 1;
    while (start + n < row.size() && n < kMaxRun && row[start + n] == row[start]) ++n;
    return n;
}

void EncodeRow(const std::vector<std::uint8_t>& row, std::vector<std::uint8_t>& out) {
    std::size_t x = 0;
    while (x < row.size()) {
        const int run = RunLength(row, x);
        if (run >= 2) {
            out.push_back(std::uint8_t(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        // Gather pixels up to the next run of two or more, which pays to encode as a run.
        std::size_t end = x;
        while (end < row.size() && int(end - x) < kMaxRun && RunLength(row, end) < 2) ++end;
        const int literal = int(end - x);
        if (literal < kMinAbsolute) {
            for (int i = 0; i < literal; ++i) {
                out.push_back(1);
                out.push_back(row[x + i]);
            }
        } else {
            out.push_back(0);
            out.push_back(std::uint8_t(literal));
            out.insert(out.end(), row.begin() + std::ptrdiff_t(x),
                       row.begin() + std::ptrdiff_t(end));
            if (literal % 2 != 0) out.push_back(0);  // absolute runs end on a 16-bit boundary
        }
        x = end;
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeRle8(const IndexedImage& image) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> row(std::size_t(image.Width()));
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) row[x] = image.At(x, y);
        EncodeRow(row, out);
        if (y > 0) {
            out.push_back(0);
            out.push_back(0);
        }
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

}  // namespace artgen
