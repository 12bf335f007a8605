// Region arithmetic on disjoint rectangle lists.
#include "region.h"

#include <algorithm>

namespace gdi {

using surface::push_difference;

void Region::refresh_bounds()
{
    m_bounds = {};
    for (const Rect& r : m_rects)
        m_bounds = m_bounds.united(r);
}

bool Region::contains(int x, int y) const
{
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const Rect& r) { return r.contains(x, y); });
}

// Every DC a window gets builds its clip from a few of these, so the operations that leave
// a region's rectangles alone, or only narrow them, work in place without allocating.
void Region::add(const Rect& r)
{
    surface::add_uncovered<RectList>(m_rects, r);
    m_bounds = m_bounds.united(r);   // what r adds lies in r, and r itself is now covered
}

void Region::add(const Region& r)
{
    for (const Rect& rect : r.m_rects)
        add(rect);
}

void Region::subtract(const Rect& cut)
{
    if (std::none_of(m_rects.begin(), m_rects.end(), [&](const Rect& r) { return r.intersects(cut); }))
        return;
    RectList out;
    for (const Rect& r : m_rects)
        push_difference(out, r, cut);
    m_rects.swap(out);
    refresh_bounds();
}

void Region::subtract(const Region& r)
{
    for (const Rect& rect : r.m_rects)
        subtract(rect);
}

void Region::intersect(const Rect& clip)
{
    size_t kept = 0;
    for (const Rect& r : m_rects) {
        const Rect c = r.intersected(clip);
        if (!c.empty())
            m_rects[kept++] = c;
    }
    m_rects.shrink_to(kept);
    refresh_bounds();
}

void Region::intersect(const Region& other)
{
    if (other.m_rects.size() == 1) {
        intersect(other.m_rects.front());
        return;
    }
    RectList out;
    for (const Rect& a : m_rects)
        for (const Rect& b : other.m_rects) {
            Rect c = a.intersected(b);
            if (!c.empty())
                out.push_back(c);
        }
    m_rects.swap(out);   // pieces of disjoint sets stay disjoint
    refresh_bounds();
}

void Region::offset(int dx, int dy)
{
    for (Rect& r : m_rects)
        r = r.offset(dx, dy);
    if (!m_rects.empty())
        m_bounds = m_bounds.offset(dx, dy);
}

bool Region::operator==(const Region& other) const
{
    Region a = *this;
    a.subtract(other);
    if (!a.empty())
        return false;
    Region b = other;
    b.subtract(*this);
    return b.empty();
}

}  // namespace gdi
