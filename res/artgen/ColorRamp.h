// Fills a run of colour-table entries with a smooth ramp through a few colour stops.
#pragma once

#include <initializer_list>

#include "ColorTable.h"

namespace artgen {

// Writes `count` entries from `first` on, spaced evenly along the polyline through `stops` in RGB.
void FillRamp(ColorTable& table, int first, int count, std::initializer_list<Rgb8> stops);

}  // namespace artgen
