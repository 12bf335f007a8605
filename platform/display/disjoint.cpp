// Splits each rectangle around the ones already taken; a handful of damage rectangles a tick
// makes this cheap, and the bands it cuts keep whole rows together for the copies.
#include "disjoint.h"

namespace display {

namespace {

// r minus cut, as up to four rectangles: the bands above and below, then left and right.
void subtract(const surface::Rect& r, const surface::Rect& cut, std::vector<surface::Rect>& out)
{
    const surface::Rect in = r.intersected(cut);
    if (in.empty()) {
        out.push_back(r);
        return;
    }
    if (r.top < in.top)
        out.push_back({r.left, r.top, r.right, in.top});
    if (in.bottom < r.bottom)
        out.push_back({r.left, in.bottom, r.right, r.bottom});
    if (r.left < in.left)
        out.push_back({r.left, in.top, in.left, in.bottom});
    if (in.right < r.right)
        out.push_back({in.right, in.top, r.right, in.bottom});
}

}  // namespace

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
                subtract(p, t, next);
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
