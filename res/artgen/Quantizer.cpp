#include "Quantizer.h"

#include <vector>

#include "StaticColors.h"

namespace artgen {

namespace {

// Marks the pixels below half coverage that connect to the image's border through each other.
std::vector<bool> OpenBackground(const CoverageImage& image) {
    const int w = image.Width(), h = image.Height();
    std::vector<bool> open(std::size_t(w) * h, false);
    std::vector<std::pair<int, int>> stack;
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const std::size_t i = std::size_t(y) * w + x;
        if (open[i] || image.Coverage(x, y) >= 0.5f) return;
        open[i] = true;
        stack.push_back({x, y});
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    return open;
}

}  // namespace

IndexedImage QuantizeSprite(const CoverageImage& image, const ColorTable& table,
                            const Rgb& edgeShade, const Rgb& gapShade) {
    IndexedImage out(image.Width(), image.Height(), table, kTransparentIndex);
    const std::vector<bool> open = OpenBackground(image);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (open[std::size_t(y) * image.Width() + x]) continue;
            const float c = image.Coverage(x, y);
            const Rgb colour = MixRgb(c < 0.5f ? gapShade : edgeShade, image.Colour(x, y), c);
            out.Set(x, y, std::uint8_t(table.Nearest(colour, 0, kTransparentIndex - 1)));
        }
    }
    return out;
}

IndexedImage QuantizeOnBackground(const CoverageImage& image, const ColorTable& table,
                                  int backgroundIndex, float diffusion) {
    const int w = image.Width(), h = image.Height();
    IndexedImage out(w, h, table, std::uint8_t(backgroundIndex));
    const Rgb background = ToRgb(table[backgroundIndex]);
    std::vector<Rgb> error(std::size_t(w + 2) * (h + 1));
    const auto carried = [&](int x, int y) -> Rgb& {
        return error[std::size_t(y) * (w + 2) + x + 1];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float c = image.Coverage(x, y);
            if (c <= 0.0f) continue;
            const Rgb wanted =
                (MixRgb(background, image.Colour(x, y), c) + carried(x, y)).Clamped();
            const int index = table.Nearest(wanted);
            out.Set(x, y, std::uint8_t(index));
            const Rgb e = (wanted - ToRgb(table[index])) * diffusion;
            carried(x + 1, y) += e * (7.0f / 16);
            carried(x - 1, y + 1) += e * (3.0f / 16);
            carried(x, y + 1) += e * (5.0f / 16);
            carried(x + 1, y + 1) += e * (1.0f / 16);
        }
    }
    return out;
}

}  // namespace artgen
