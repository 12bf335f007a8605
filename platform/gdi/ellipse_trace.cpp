// Ellipse outlines traced by an incremental error walk over one quadrant.
#include "ellipse_trace.h"

#include <algorithm>
#include <cstdint>

namespace gdi {

// The walk follows the ellipse through the centres of the box's outermost pixels (diameters
// w-1 and h-1) from the middle row out to the caps, stepping in x, in y or both, whichever
// keeps the implicit ellipse error nearest zero; the integer form scales it so half-pixel
// centres stay exact. One walk places all four quadrants (left/right, upper/lower move
// apart together), so the result is symmetric by construction, even and odd sizes alike.
// The walk ends when the left and right columns meet. In a narrow, tall box that happens
// before a cap is reached, so the outline leaves out the top and bottom rows: it follows the
// inscribed ellipse and is not forced to touch every side.
void trace_ellipse(int w, int h, std::vector<EllipseRow>& rows)
{
    rows.assign(static_cast<size_t>(std::max(h, 0)), EllipseRow{});
    if (w <= 0 || h <= 0 || (w == 1 && h == 1))
        return;   // a 1x1 box has no outline
    const int64_t a = w - 1;
    const int64_t b = h - 1;
    const int64_t b_odd = b & 1;
    int64_t step_x = 4 * (1 - a) * b * b;     // error change of the next step in x
    int64_t step_y = 4 * (b_odd + 1) * a * a; // ... and in y
    int64_t err = step_x + step_y + b_odd * a * a;
    const int64_t grow_y = 8 * a * a;
    const int64_t grow_x = 8 * b * b;

    int left = 0;
    int right = w - 1;
    int lower = static_cast<int>((b + 1) / 2);    // rows walked downwards from the middle
    int upper = static_cast<int>(lower - b_odd);  // ... and upwards
    auto mark = [&](int y, int x) {
        if (y < 0 || y >= h)
            return;
        EllipseRow& r = rows[static_cast<size_t>(y)];
        if (r.x0 < 0)
            r.x0 = r.x1 = x;
        else {
            r.x0 = std::min(r.x0, x);
            r.x1 = std::max(r.x1, x);
        }
    };
    do {
        mark(lower, left);
        mark(upper, left);
        int64_t e2 = 2 * err;
        if (e2 <= step_y) {
            ++lower;
            --upper;
            step_y += grow_y;
            err += step_y;
        }
        if (e2 >= step_x || 2 * err > step_y) {
            ++left;
            --right;
            step_x += grow_x;
            err += step_x;
        }
    } while (left <= right);
}

}  // namespace gdi
