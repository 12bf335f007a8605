// Region arithmetic on disjoint rectangle lists.
#include "region.h"

#include <algorithm>

namespace gdi {

using surface::push_difference;

Rect Region::bounds() const
{
    Rect b;
    for (const Rect& r : m_rects)
        b = b.united(r);
    return b;
}

bool Region::contains(int x, int y) const
{
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const Rect& r) { return r.contains(x, y); });
}

void Region::add(const Rect& r)
{
    if (r.empty())
        return;
    // Keep disjointness: add only the parts of r not covered yet.
    std::vector<Rect> pieces{r};
    for (const Rect& have : m_rects) {
        std::vector<Rect> next;
        for (const Rect& p : pieces)
            push_difference(next, p, have);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::add(const Region& r)
{
    for (const Rect& rect : r.m_rects)
        add(rect);
}

void Region::subtract(const Rect& cut)
{
    if (cut.empty())
        return;
    std::vector<Rect> out;
    out.reserve(m_rects.size() + 4);
    for (const Rect& r : m_rects)
        push_difference(out, r, cut);
    m_rects.swap(out);
}

void Region::subtract(const Region& r)
{
    for (const Rect& rect : r.m_rects)
        subtract(rect);
}

void Region::intersect(const Rect& clip)
{
    std::vector<Rect> out;
    for (const Rect& r : m_rects) {
        Rect c = r.intersected(clip);
        if (!c.empty())
            out.push_back(c);
    }
    m_rects.swap(out);
}

void Region::intersect(const Region& other)
{
    std::vector<Rect> out;
    for (const Rect& a : m_rects)
        for (const Rect& b : other.m_rects) {
            Rect c = a.intersected(b);
            if (!c.empty())
                out.push_back(c);
        }
    m_rects.swap(out);   // pieces of disjoint sets stay disjoint
}

void Region::offset(int dx, int dy)
{
    for (Rect& r : m_rects)
        r = r.offset(dx, dy);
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
