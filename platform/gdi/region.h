// Regions: sets of pixels kept as non-overlapping rectangles; visible, update and clip areas.
#pragma once

#include <span>

#include "platform/surface/rect_list.h"
#include "surface.h"

namespace gdi {

using surface::RectList;

class Region {
public:
    Region() = default;
    explicit Region(const Rect& r) { add(r); }

    bool empty() const { return m_rects.empty(); }
    std::span<const Rect> rects() const { return m_rects; }
    Rect bounds() const { return m_bounds; }   // kept, as every drawing call reads its clip's
    bool contains(int x, int y) const;
    bool operator==(const Region& other) const;   // same set of pixels

    void add(const Rect& r);                     // union
    void add(const Region& r);
    void subtract(const Rect& r);
    void subtract(const Region& r);
    void intersect(const Rect& r);
    void intersect(const Region& r);
    void offset(int dx, int dy);
    void clear()
    {
        m_rects.clear();
        m_bounds = {};
    }

    Region intersected(const Rect& r) const
    {
        Region out = *this;
        out.intersect(r);
        return out;
    }

private:
    void refresh_bounds();

    RectList m_rects;   // pairwise disjoint, none empty
    Rect m_bounds;
};

}  // namespace gdi
