#include "ColorRamp.h"

#include <vector>

namespace artgen {

void FillRamp(ColorTable& table, int first, int count, std::initializer_list<Rgb8> stops) {
    const std::vector<Rgb8> points(stops);
    const int segments = int(points.size()) - 1;
    for (int i = 0; i < count; ++i) {
        const float t = count == 1 ? 0.0f : float(i) / float(count - 1) * float(segments);
        const int segment = t >= float(segments) ? segments - 1 : int(t);
        const float local = t - float(segment);
        const Rgb c = MixRgb(ToRgb(points[segment]), ToRgb(points[segment + 1]), local);
        table.Set(first + i, ToRgb8(c));
    }
}

}  // namespace artgen
