// Pixel rectangles and points in plain ints; right and bottom edges are outside.
#pragma once

#include <algorithm>
#include <vector>

namespace surface {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool contains(const Rect& r) const
    {
        return r.empty() || (r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom);
    }
    bool intersects(const Rect& o) const
    {
        return std::max(left, o.left) < std::min(right, o.right) && std::max(top, o.top) < std::min(bottom, o.bottom);
    }
    Rect intersected(const Rect& o) const
    {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        return r.empty() ? Rect{} : r;
    }
    Rect united(const Rect& o) const
    {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The parts of r outside cut, as up to four rectangles that do not overlap: the bands above and
// below, then left and right. Out is any list with push_back.
template <class Out>
void push_difference(Out& out, const Rect& r, const Rect& cut)
{
    const Rect c = r.intersected(cut);
    if (c.empty()) {
        out.push_back(r);
        return;
    }
    if (r.top < c.top)
        out.push_back({r.left, r.top, r.right, c.top});
    if (c.bottom < r.bottom)
        out.push_back({r.left, c.bottom, r.right, r.bottom});
    if (r.left < c.left)
        out.push_back({r.left, c.top, c.left, c.bottom});
    if (c.right < r.right)
        out.push_back({c.right, c.top, r.right, c.bottom});
}

}  // namespace surface
