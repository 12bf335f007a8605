// The pixels of an ellipse outline in its box, row by row: what Ellipse draws and fills.
#pragma once

#include <vector>

namespace gdi {

// The outline of the ellipse inscribed in a w x h box, traced with a 1-pixel pen. Row y holds
// the run [x0, x1] of the left half (x0 = -1: the outline misses the row); the right half is
// its mirror, w-1-x1 .. w-1-x0. The pixels depend on w and h alone and are symmetric in the
// box both ways, so mirrored boxes give mirrored pixels.
struct EllipseRow {
    int x0 = -1;
    int x1 = -1;
};
void trace_ellipse(int w, int h, std::vector<EllipseRow>& rows);

}  // namespace gdi
