// Polygon: the inside filled by the fill mode (alternate or winding), then the closed outline.
#include <algorithm>
#include <vector>

#include "device.h"
#include "line_draw.h"
#include "paint.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

namespace {

struct Crossing {
    int x;     // first pixel column at or right of the edge
    int dir;   // +1 edge going down, -1 going up
};

// ceil(n / d) for d > 0.
long long ceil_div(long long n, long long d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// Pixels whose centres lie inside, sampled at integer coordinates: an edge's row range is
// top-inclusive and bottom-exclusive, and a run is [ceil(xa), ceil(xb)), so right and bottom
// edges stay out as for every other shape.
void fill_polygon(gdi::Dc& dc, const std::vector<gdi::Point>& p, bool winding, const gdi::BrushPaint& brush,
                  const gdi::Rop2& op, gdi::Rect& box)
{
    int top = p[0].y, bottom = p[0].y;
    for (const gdi::Point& q : p) {
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    gdi::Rect clip = dc.clip.bounds();
    top = std::max(top, clip.top);
    bottom = std::min(bottom, clip.bottom);
    std::vector<Crossing> xs;
    for (int y = top; y < bottom; ++y) {
        xs.clear();
        for (size_t i = 0; i < p.size(); ++i) {
            gdi::Point a = p[i], b = p[(i + 1) % p.size()];
            if (a.y == b.y)
                continue;
            int dir = a.y < b.y ? 1 : -1;
            if (dir < 0)
                std::swap(a, b);
            if (y < a.y || y >= b.y)
                continue;
            long long num = static_cast<long long>(y - a.y) * (b.x - a.x);
            long long den = b.y - a.y;
            xs.push_back({static_cast<int>(a.x + ceil_div(num, den)), dir});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int wind = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            wind += winding ? xs[i].dir : 1;
            bool inside = winding ? wind != 0 : (wind & 1) != 0;
            if (inside && xs[i].x < xs[i + 1].x) {
                gdi::brush_span(dc, y, xs[i].x, xs[i + 1].x, brush, op);
                box = box.united({xs[i].x, y, xs[i + 1].x, y + 1});
            }
        }
    }
}

}  // namespace

BOOL WINAPI Polygon(HDC hdc, const POINT* pts, int count)
{
    kernel::ApiCall call("Polygon", kernel::Hnd{hdc}, kernel::Ptr{pts}, count);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc || !pts || count < 2)
        return call.ret(FALSE);
    if (!gdi::can_draw(*dc))
        return call.ret(TRUE);
    std::vector<gdi::Point> p;
    p.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        p.push_back(gdi::to_surface(*dc, pts[i].x, pts[i].y));
    gdi::Rop2 op(dc->rop2);
    gdi::Rect box;
    gdi::BrushPaint brush = gdi::brush_paint(*dc, dc->brush);
    if (brush.kind != gdi::BrushPaint::Kind::None)
        fill_polygon(*dc, p, dc->poly_fill_mode == WINDING, brush, op, box);
    gdi::PenPaint pen = gdi::pen_paint(*dc);
    int style_pos = 0;
    for (size_t i = 0; i < p.size(); ++i)
        box = box.united(gdi::stroke_line(*dc, pen, p[i], p[(i + 1) % p.size()], style_pos));
    gdi::mark_drawn(*dc, box);
    return call.ret(TRUE);
}
