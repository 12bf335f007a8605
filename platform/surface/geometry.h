// Pixel rectangles and points in plain ints; right and bottom edges are outside.
#pragma once

#include <algorithm>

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

// Adds to list the parts of r that none of its rectangles covers, so that rectangles that do not
// overlap stay so. List is any list with push_back, iteration and swap; the pieces of r are cut
// in lists of type Scratch.
template <class Scratch, class List>
void add_uncovered(List& list, const Rect& r)
{
    if (r.empty())
        return;
    if (std::none_of(list.begin(), list.end(), [&](const Rect& have) { return have.intersects(r); })) {
        list.push_back(r);
        return;
    }
    Scratch pieces;
    pieces.push_back(r);
    for (const Rect& have : list) {
        Scratch next;
        for (const Rect& p : pieces)
            push_difference(next, p, have);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    for (const Rect& p : pieces)
        list.push_back(p);
}

}  // namespace surface
