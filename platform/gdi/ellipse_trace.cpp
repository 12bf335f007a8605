// Ellipse outlines: one quadrant walked with integer error terms and mirrored into the others,
// started where the visible part begins.
#include "ellipse_trace.h"

#include <algorithm>
#include <cstdint>

namespace gdi {

namespace {

// The closed form at an arbitrary point reaches about 4·a²·b², past 64 bits for a box some
// 23,000 pixels on a side; along the walk the error stays within 1.5 times the current step
// (at most 8·b²·a), which 64 bits hold for the 2^19 pixels a side that Ellipse allows.
using Wide = __int128;

// Zingl's bounding-box ellipse ("A Rasterizing Algorithm for Drawing Curves", 2012) over the
// lower right quadrant. The walk starts at the right end of the middle row and moves in (i:
// steps taken towards the middle, which is also the column of the left mirror) and down (j:
// rows below the middle), each step adding the current dx or dy to the error. Since dx grows
// by 8b² per step in and dy by 8a² per step down, the error after any path depends only on
// where the walk stands, so it is known in closed form at every (i, j), and so are the walk's
// two decisions there.
struct Quadrant {
    int imax = 0;   // the walk's last column: it ends when it steps in past the middle
    int jmax = 0;   // its lowest row
    bool odd_width = false;
    Wide a2 = 0, b2 = 0;   // squared diameters through the centres of the outermost pixels
    Wide dx0 = 0, dy0 = 0, err0 = 0;

    Quadrant(int w, int h) : imax((w + 1) / 2 - 1), jmax((h + 1) / 2 - 1), odd_width(w % 2 != 0)
    {
        const Wide a = w - 1, b = h - 1, b_odd = b & 1;
        a2 = a * a;
        b2 = b * b;
        dx0 = 4 * b2 * (1 - a);
        dy0 = 4 * a2 * (1 + b_odd);
        err0 = dx0 + dy0 + a2 * b_odd;
    }
    Wide err(Wide i, Wide j) const { return err0 + i * dx0 + 4 * b2 * i * (i + 1) + j * dy0 + 4 * a2 * j * (j + 1); }
    Wide dx(Wide i) const { return dx0 + 8 * b2 * i; }
    Wide dy(Wide j) const { return dy0 + 8 * a2 * j; }
    bool steps_in(int i, int j) const { return 2 * err(i, j) >= dx(i); }
    bool steps_down(int i, int j) const { return 2 * err(i, j) <= dy(j); }
};

// The first n in [lo, hi] where pred holds, pred being false and then true; hi + 1 if none.
template <class Pred>
int first_true(int lo, int hi, Pred&& pred)
{
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return lo;
}

// On row j the walk steps in at columns 0 .. last_in(j) (2·err - dx falls over the walk's
// columns), and steps down from first_down(j) on (2·err - dy falls up to the column before
// the last; at the last column of an odd width it rises again, which only matters where the
// walk ends anyway). In column i it steps in from row first_in(i) on and down on rows
// 0 .. last_down(i) (both sides rise with j).
int last_in(const Quadrant& q, int j)
{
    return first_true(0, q.imax, [&](int i) { return !q.steps_in(i, j); }) - 1;
}
int first_down(const Quadrant& q, int j)
{
    const int top = q.odd_width ? q.imax - 1 : q.imax;
    const int i = first_true(0, top, [&](int i) { return q.steps_down(i, j); });
    if (i <= top)
        return i;
    return q.odd_width && q.steps_down(q.imax, j) ? q.imax : q.imax + 1;
}
int first_in(const Quadrant& q, int i)
{
    return first_true(0, q.jmax, [&](int j) { return q.steps_in(i, j); });
}
int last_down(const Quadrant& q, int i)
{
    return first_true(0, q.jmax, [&](int j) { return !q.steps_down(i, j); }) - 1;
}

// Where the walk enters a row, or a column. It leaves row j at the first column from its
// entry on where it steps down, stepping in as well where it can; so
//   entry(j + 1) = min(max(entry(j), first_down(j)), last_in(j)) + 1,
// and likewise for columns with the roles swapped. Both rise with the previous entry, so the
// same rule applied from the lowest and the highest possible entry a few rows back bounds
// the entry here; the bounds meet within a row or two, and where they do not, further back
// (from the start they are equal). Each row costs two binary searches, not a walk.
template <class Next>
int entry(int target, int highest, Next&& next)
{
    for (int back = 2;; back *= 2) {
        const int from = std::max(0, target - back);
        int lo = 0;
        int hi = from == 0 ? 0 : highest;
        for (int k = from; k < target; ++k)
            next(k, lo, hi);
        if (lo == hi)
            return lo;
    }
}

// The column where the walk enters row j; imax + 1 when it ends above it.
int row_entry(const Quadrant& q, int j)
{
    const int beyond = q.imax + 1;
    return entry(j, beyond, [&](int row, int& lo, int& hi) {
        const int down = first_down(q, row), in = last_in(q, row);
        auto step = [&](int e) { return e >= beyond ? beyond : std::min(std::max(e, down), in) + 1; };
        lo = step(lo);
        hi = step(hi);
    });
}

// The row where the walk enters column i (it passes every column up to imax).
int column_entry(const Quadrant& q, int i)
{
    return entry(i, q.jmax + 1, [&](int column, int& lo, int& hi) {
        const int in = first_in(q, column), down = last_down(q, column);
        auto step = [&](int e) { return std::min(std::max(e, in), down) + 1; };
        lo = step(lo);
        hi = step(hi);
    });
}

// The walk from (i, j) while it stays within columns i_end and rows j_end.
template <class Plot>
void walk(const Quadrant& q, int i, int j, int i_end, int j_end, Plot&& plot)
{
    int64_t err = static_cast<int64_t>(q.err(i, j));
    int64_t dx = static_cast<int64_t>(q.dx(i));
    int64_t dy = static_cast<int64_t>(q.dy(j));
    const int64_t grow_x = static_cast<int64_t>(8 * q.b2);
    const int64_t grow_y = static_cast<int64_t>(8 * q.a2);
    while (i <= i_end && j <= j_end) {
        plot(i, j);
        const int64_t e2 = 2 * err;
        const bool in = e2 >= dx, down = e2 <= dy;
        if (in) {
            ++i;
            dx += grow_x;
            err += dx;
        }
        if (down) {
            ++j;
            dy += grow_y;
            err += dy;
        }
        if (!in && !down)
            break;   // never happens on a reachable point; a guard against a hang all the same
    }
}

}  // namespace

void trace_ellipse(int w, int h, const Rect& requested, EllipseTrace& out)
{
    const Rect view = requested.intersected({0, 0, w, h});
    out.first = view.top;
    out.rows.assign(static_cast<size_t>(view.height()), EllipseRow{});
    if (view.empty() || (w == 1 && h == 1))
        return;   // a 1x1 box has no outline
    if (w <= 2 && h >= 3) {
        for (EllipseRow& r : out.rows)
            r = {0, 0};   // one or two columns wide: filled whole
        return;
    }

    const int lower0 = h / 2;             // the row of the walk's start
    const int upper0 = (h + 1) / 2 - 1;   // ... mirrored into the upper half
    auto mark = [&](int row, int i) {
        if (row < view.top || row >= view.bottom)
            return;
        EllipseRow& r = out.rows[static_cast<size_t>(row - view.top)];
        if (r.empty())
            r.x0 = i;
        r.x1 = i;   // the walk only moves in
    };
    auto plot = [&](int i, int j) {
        mark(lower0 + j, i);
        mark(upper0 - j, i);
    };

    // The view in quadrant steps: the walk's columns and rows that show in either mirror.
    const int half_w = (w + 1) / 2;
    auto column_step = [&](int c) { return c < half_w ? c : w - 1 - c; };
    auto row_step = [&](int r) { return r >= lower0 ? r - lower0 : upper0 - r; };
    const int i_first = std::min(column_step(view.left), column_step(view.right - 1));
    const int i_last = view.left <= w / 2 && view.right - 1 >= half_w - 1
                           ? half_w - 1
                           : std::max(column_step(view.left), column_step(view.right - 1));
    const int j_first = view.top <= lower0 && view.bottom - 1 >= upper0
                            ? 0
                            : std::min(row_step(view.top), row_step(view.bottom - 1));
    const int j_last = std::max(row_step(view.top), row_step(view.bottom - 1));

    const Quadrant q(w, h);
    int i = 0, j = 0;
    if (i_first > 0 || j_first > 0) {
        const int at_row = row_entry(q, j_first);
        if (at_row > q.imax)
            return;   // the walk ends above the view's rows: a narrow box without its caps
        const int at_column = column_entry(q, i_first);
        // The first point of the walk in both ranges is the later of the two entries.
        if (at_column > j_first || (at_column == j_first && i_first > at_row)) {
            // Rows j_first .. at_column - 1 have their outline out of sight to the left; a
            // stand-in there keeps their filled rows right within the view.
            for (int r = j_first; r < at_column; ++r)
                plot(i_first - 1, r);
            i = i_first;
            j = at_column;
        } else {
            i = at_row;
            j = j_first;
        }
    }
    walk(q, i, j, i_last, j_last, plot);
}

}  // namespace gdi
