// Wayland backend: the rectangles a commit damages, clipped to the surface, and the bound that
// keeps a list of stale areas short. Pure: names no Wayland type, so its tests need no display.
#pragma once

#include <vector>

#include "platform/backend/Backend.h"

namespace backend::wayland {

// The parts of `rects` that lie inside a width x height surface; empty and outside ones dropped.
std::vector<BRect> ClipToSurface(const BRect* rects, int count, int width, int height);

// The smallest rectangle holding all of `rects` (empty ones ignored); w = h = 0 when none.
BRect BoundingBox(const std::vector<BRect>& rects);

// Adds `more` to `areas`. Once the list would hold more than `limit` rectangles it becomes their
// bounding box: a little more copying, never an area forgotten.
void AddAreas(std::vector<BRect>* areas, const std::vector<BRect>& more, std::size_t limit);

}  // namespace backend::wayland
