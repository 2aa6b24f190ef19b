// Wayland backend: damage rectangles clipped to the surface and kept to a bounded list.
#include "platform/backend/wayland/WaylandDamage.h"

#include <algorithm>

namespace backend::wayland {

std::vector<BRect> ClipToSurface(const BRect* rects, int count, int width, int height) {
    std::vector<BRect> out;
    if (!rects) return out;
    for (int i = 0; i < count; ++i) {
        const BRect& r = rects[i];
        if (r.w <= 0 || r.h <= 0) continue;
        // In 64 bits: a rectangle far outside must not wrap around into the surface.
        const long long left = std::max<long long>(r.x, 0);
        const long long top = std::max<long long>(r.y, 0);
        const long long right = std::min<long long>(static_cast<long long>(r.x) + r.w, width);
        const long long bottom = std::min<long long>(static_cast<long long>(r.y) + r.h, height);
        if (right <= left || bottom <= top) continue;
        out.push_back(BRect{int(left), int(top), int(right - left), int(bottom - top)});
    }
    return out;
}

BRect BoundingBox(const std::vector<BRect>& rects) {
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const BRect& r : rects) {
        if (r.w <= 0 || r.h <= 0) continue;
        if (!any) {
            left = r.x, top = r.y, right = r.x + r.w, bottom = r.y + r.h;
            any = true;
            continue;
        }
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.w);
        bottom = std::max(bottom, r.y + r.h);
    }
    return any ? BRect{left, top, right - left, bottom - top} : BRect{};
}

void AddAreas(std::vector<BRect>* areas, const std::vector<BRect>& more, std::size_t limit) {
    for (const BRect& r : more) {
        if (r.w <= 0 || r.h <= 0) continue;
        const bool known = std::any_of(areas->begin(), areas->end(), [&](const BRect& a) {
            return a.x <= r.x && a.y <= r.y && a.x + a.w >= r.x + r.w && a.y + a.h >= r.y + r.h;
        });
        if (!known) areas->push_back(r);
    }
    if (areas->size() > limit) {
        const BRect box = BoundingBox(*areas);
        areas->assign(1, box);
    }
}

}  // namespace backend::wayland
