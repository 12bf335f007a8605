// Splits each rectangle around the ones already taken; a handful of damage rectangles a tick
// makes this cheap, and the bands it cuts keep whole rows together for the copies.
#include "disjoint.h"

namespace display {

std::vector<surface::Rect> disjoint(const std::vector<surface::Rect>& rects)
{
    std::vector<surface::Rect> taken;
    std::vector<surface::Rect> pieces;
    std::vector<surface::Rect> next;
    for (const surface::Rect& r : rects) {
        if (r.empty())
            continue;
        pieces.assign(1, r);
        for (const surface::Rect& t : taken) {
            next.clear();
            for (const surface::Rect& p : pieces)
                surface::push_difference(next, p, t);
            pieces.swap(next);
            if (pieces.empty())
                break;
        }
        taken.insert(taken.end(), pieces.begin(), pieces.end());
    }
    return taken;
}

long long covered_area(const std::vector<surface::Rect>& disjoint_rects)
{
    long long area = 0;
    for (const surface::Rect& r : disjoint_rects)
        area += static_cast<long long>(r.width()) * r.height();
    return area;
}

}  // namespace display
