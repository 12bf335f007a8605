// Rectangles that may overlap, turned into rectangles that do not, covering the same pixels:
// what a display presents, so no pixel goes to the screen twice.
#pragma once

#include <vector>

#include "platform/surface/geometry.h"

namespace display {

std::vector<surface::Rect> disjoint(const std::vector<surface::Rect>& rects);

// The pixels the rectangles cover, each counted once.
long long covered_area(const std::vector<surface::Rect>& disjoint_rects);

}  // namespace display
