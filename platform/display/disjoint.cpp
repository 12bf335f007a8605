// Splits each rectangle around the ones already taken; a handful of damage rectangles a tick
// makes this cheap, and the bands it cuts keep whole rows together for the copies.
#include "disjoint.h"

#include "platform/surface/rect_list.h"

namespace display {

std::vector<surface::Rect> disjoint(const std::vector<surface::Rect>& rects)
{
    std::vector<surface::Rect> taken;
    for (const surface::Rect& r : rects)
        surface::add_uncovered<surface::RectList>(taken, r);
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
