// What the drawing calls share: the DC behind a handle, logical to surface coordinates, the clip.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "dc.h"

namespace gdi {

// Recomputes dc.clip from the visible region and the application's clip region.
void update_clip(Dc& dc);

// A DC, or one of its SaveDC states, starts (+1) or stops (-1) holding its selected objects.
// The states saved inside it are not included.
void hold_objects(const Dc& state, int delta);

// A logical point in surface coordinates.
inline Point to_surface(const Dc& dc, int x, int y)
{
    Point d = to_device(dc, {x, y});
    return {d.x + dc.origin.x, d.y + dc.origin.y};
}

// The first pixel of one axis of a block whose origin pixel is origin and whose extent is n. A
// negative extent covers origin + n + 1 .. origin: the origin pixel stays included.
inline int extent_low(int origin, int n) { return n >= 0 ? origin : origin + n + 1; }

// The surface rectangle a block transfer at logical (x, y) with extents (w, h) covers.
inline Rect extent_rect(const Dc& dc, int x, int y, int w, int h)
{
    const Point a = to_surface(dc, x, y);
    const Point c = to_surface(dc, x + w, y + h);
    const int left = extent_low(a.x, c.x - a.x), top = extent_low(a.y, c.y - a.y);
    return {left, top, left + std::abs(c.x - a.x), top + std::abs(c.y - a.y)};
}

// The rectangle with corners a and c, whichever way round they are given.
inline Rect ordered_rect(Point a, Point c)
{
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

// A rectangle as the API hands it out, in 16-bit coordinates.
inline RECT api_rect(const Rect& r)
{
    return {static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
            static_cast<int16_t>(r.bottom)};
}

// A logical rectangle in device coordinates (the surface offset not applied), corners in order.
inline Rect device_rect(const Dc& dc, int left, int top, int right, int bottom)
{
    return ordered_rect(to_device(dc, {left, top}), to_device(dc, {right, bottom}));
}

// A shape's bounding box in surface coordinates, corners in order.
inline Rect shape_rect(const Dc& dc, int left, int top, int right, int bottom)
{
    return device_rect(dc, left, top, right, bottom).offset(dc.origin.x, dc.origin.y);
}

// The width in device pixels of a pen that is logical_width wide (0 means one pixel).
int device_pen_width(const Dc& dc, int logical_width);

// a * b / c rounded half away from zero, the way GDI scales coordinates.
inline int mul_div_round(int a, int b, int c)
{
    if (c == 0)
        return 0;
    long long n = static_cast<long long>(a) * b;
    long long half = (c < 0 ? -static_cast<long long>(c) : c) / 2;
    bool negative = (n < 0) != (c < 0);
    long long an = n < 0 ? -n : n;
    long long ac = c < 0 ? -static_cast<long long>(c) : c;
    long long q = (an + half) / ac;
    return static_cast<int>(negative ? -q : q);
}

}  // namespace gdi
