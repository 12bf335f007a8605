// Line rasterisation: Bresenham steps for 1-pixel pens (dashes included), square-footed
// spans for wide pens.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "line_draw.h"
#include "platform/api/wingdi.h"

namespace gdi {

namespace {

// On/off run lengths in pixels of the styled pens; even entries draw the pen colour.
struct Dashes {
    int n = 0;
    int len[6] = {};
};
Dashes dashes_of(int style)
{
    switch (style) {
    case PS_DASH: return {2, {18, 6}};
    case PS_DOT: return {2, {3, 3}};
    case PS_DASHDOT: return {4, {9, 6, 3, 6}};
    case PS_DASHDOTDOT: return {6, {9, 3, 3, 3, 3, 3}};
    default: return {};
    }
}

// Whether the dash pattern is on at position pos.
bool dash_on(const Dashes& d, int pos)
{
    int total = 0;
    for (int i = 0; i < d.n; ++i)
        total += d.len[i];
    pos %= total;
    for (int i = 0; i < d.n; ++i) {
        if (pos < d.len[i])
            return (i & 1) == 0;
        pos -= d.len[i];
    }
    return true;
}

void plot(Dc& dc, int x, int y, uint32_t colour, const Rop2& op)
{
    for_clipped_rect(dc.clip, {x, y, x + 1, y + 1}, [&](const Rect&) {
        uint32_t& p = dc.surface->row(y)[x];
        p = op.apply(colour, p);
    });
}

// The pixels of a Bresenham line from a to b, b left out; fn(x, y) for each.
template <class Fn>
void walk(Point a, Point b, Fn&& fn)
{
    int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int x = a.x, y = a.y;
    if (dx >= dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            fn(x, y);
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            fn(x, y);
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

}  // namespace

Rect stroke_line(Dc& dc, const PenPaint& pen, Point a, Point b, int& style_pos)
{
    if (pen.none || a == b)
        return {};
    Rop2 op(dc.rop2);
    if (pen.width <= 1) {
        Dashes d = dashes_of(pen.style);
        uint32_t back = xrgb_from_colorref(dc.bk_colour);
        bool opaque = dc.bk_mode == OPAQUE;
        walk(a, b, [&](int x, int y) {
            if (d.n == 0 || dash_on(d, style_pos))
                plot(dc, x, y, pen.colour, op);
            else if (opaque)
                plot(dc, x, y, back, op);
            ++style_pos;
        });
        return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
    }
    // A wide pen sweeps a w x w square along the line; the swept area is convex, so each row
    // is one run, drawn once (an XOR pen must not hit a pixel twice).
    int w = pen.width;
    int lo = (w - 1) / 2, hi = w / 2;
    int top = std::min(a.y, b.y) - lo, bottom = std::max(a.y, b.y) + hi + 1;
    std::vector<int> x0(static_cast<size_t>(bottom - top), 1 << 30), x1(static_cast<size_t>(bottom - top), -(1 << 30));
    walk(a, b, [&](int x, int y) {
        for (int yy = y - lo; yy <= y + hi; ++yy) {
            size_t i = static_cast<size_t>(yy - top);
            x0[i] = std::min(x0[i], x - lo);
            x1[i] = std::max(x1[i], x + hi + 1);
        }
    });
    Rect box;
    for (int y = top; y < bottom; ++y) {
        size_t i = static_cast<size_t>(y - top);
        if (x0[i] >= x1[i])
            continue;
        colour_run(dc, y, x0[i], x1[i], pen.colour, op);
        box = box.united({x0[i], y, x1[i], y + 1});
    }
    return box;
}

}  // namespace gdi
