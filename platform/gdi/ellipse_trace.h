// The pixels of an ellipse outline in its box, row by row: what Ellipse draws and fills.
#pragma once

#include <vector>

#include "surface.h"

namespace gdi {

// One row of an outline: the run [x0, x1] of its left half (x0 = -1: the outline misses the
// row); the right half is its mirror, w-1-x1 .. w-1-x0. The filled ellipse's row is
// x0 .. w-1-x0.
struct EllipseRow {
    int x0 = -1;
    int x1 = -1;
    bool empty() const { return x0 < 0; }
};

// The rows of a traced box from box row `first` on.
struct EllipseTrace {
    int first = 0;
    std::vector<EllipseRow> rows;

    EllipseRow at(int y) const
    {
        const int k = y - first;
        return k >= 0 && k < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(k)] : EllipseRow{};
    }
};

// The 1-pixel outline of the ellipse inscribed in a w x h box, for the box rows of view (a
// box-relative rectangle inside the box). Within view every outline pixel and every filled
// row is exact; outside view the outline may be cut short, so it must be drawn clipped to
// view. The work is bounded by view's rows and columns, not by the box, so a huge ellipse of
// which a screenful shows costs what that screenful costs. The pixels depend on w and h
// alone and are symmetric in the box both ways, so mirrored boxes give mirrored pixels.
// Boxes up to 2^19 pixels on a side.
void trace_ellipse(int w, int h, const Rect& view, EllipseTrace& out);
inline void trace_ellipse(int w, int h, EllipseTrace& out) { trace_ellipse(w, h, Rect{0, 0, w, h}, out); }

}  // namespace gdi
