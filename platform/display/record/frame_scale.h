// The screen as a recording's picture: opaque ARGB rows, pixels replicated or averaged in boxes.
#pragma once

#include <cstdint>

#include "platform/display/record/record_request.h"
#include "platform/surface/surface.h"

namespace display {

// Writes row y of the scaled picture, scale.scaled(screen.width()) pixels, to out. Down-scaled,
// each pixel is the rounded mean of its box; boxes cut off by the right or bottom edge average
// the pixels they have.
void scale_row(const surface::Surface& screen, RecordScale scale, int y, uint32_t* out);

}  // namespace display
