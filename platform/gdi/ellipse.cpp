// Ellipse: outline with the selected pen, inside with the selected brush.
#include <vector>

#include "device.h"
#include "ellipse_trace.h"
#include "paint.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

namespace {

struct Span {
    int x0 = 0;   // inclusive
    int x1 = -1;  // inclusive
    bool empty() const { return x1 < x0; }
};

// Row y of the filled ellipse (outline and inside) of a traced box.
Span filled(const std::vector<gdi::EllipseRow>& rows, int w, int y)
{
    if (y < 0 || y >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(y)].x0 < 0)
        return {};
    return {rows[static_cast<size_t>(y)].x0, w - 1 - rows[static_cast<size_t>(y)].x0};
}

thread_local std::vector<gdi::EllipseRow> t_outer;
thread_local std::vector<gdi::EllipseRow> t_inner;

// The saver draws the same few sizes over and over (eight ellipses of two sizes a tick), so
// the last traces are kept; an outline depends on nothing but its box size.
// Each entry also keeps the outline as pixel offsets from the box corner for one row
// stride, so an unclipped outline is a single loop of stores.
struct TraceCache {
    struct Entry {
        int w = -1, h = -1;
        std::vector<gdi::EllipseRow> rows;
        size_t stride = 0;
        std::vector<size_t> offsets;
    };
    Entry entries[4];
    unsigned next = 0;

    Entry& get(int w, int h)
    {
        for (Entry& e : entries)
            if (e.w == w && e.h == h)
                return e;
        Entry& e = entries[next++ % 4];
        e.w = w;
        e.h = h;
        gdi::trace_ellipse(w, h, e.rows);
        e.stride = 0;
        e.offsets.clear();
        return e;
    }
    static const std::vector<size_t>& offsets(Entry& e, size_t stride)
    {
        if (e.stride == stride && !e.offsets.empty())
            return e.offsets;
        e.stride = stride;
        e.offsets.clear();
        for (int y = 0; y < e.h; ++y) {
            const gdi::EllipseRow& r = e.rows[static_cast<size_t>(y)];
            if (r.x0 < 0)
                continue;
            int right0 = e.w - 1 - r.x1;
            auto add = [&](int x0, int x1) {
                for (int x = x0; x < x1; ++x)
                    e.offsets.push_back(static_cast<size_t>(y) * stride + static_cast<size_t>(x));
            };
            if (right0 <= r.x1 + 1) {
                add(r.x0, e.w - r.x0);
            } else {
                add(r.x0, r.x1 + 1);
                add(right0, e.w - r.x0);
            }
        }
        return e.offsets;
    }
};
thread_local TraceCache t_cache;

// A 1-pixel outline and the inside between its halves. put(y, x0, x1) paints an outline run.
template <class Put>
void draw_thin_runs(gdi::Dc& dc, const gdi::Rect& box, const gdi::BrushPaint& brush, const gdi::Rop2& op, Put&& put)
{
    int w = box.width();
    const std::vector<gdi::EllipseRow>& rows = t_cache.get(w, box.height()).rows;
    for (int y = 0; y < box.height(); ++y) {
        const gdi::EllipseRow& r = rows[static_cast<size_t>(y)];
        if (r.x0 < 0)
            continue;
        int sy = box.top + y;
        int right0 = w - 1 - r.x1;
        if (right0 <= r.x1 + 1) {   // the halves meet: one run, so no pixel is drawn twice
            put(sy, box.left + r.x0, box.left + w - r.x0);
            continue;
        }
        if (brush.kind != gdi::BrushPaint::Kind::None)
            gdi::brush_span(dc, sy, box.left + r.x1 + 1, box.left + right0, brush, op);
        put(sy, box.left + r.x0, box.left + r.x1 + 1);
        put(sy, box.left + right0, box.left + w - r.x0);
    }
}

void draw_thin(gdi::Dc& dc, const gdi::Rect& box, const gdi::PenPaint& pen, const gdi::BrushPaint& brush,
               const gdi::Rop2& op)
{
    // The common case, a plain pen on a box that one clip rectangle holds, writes its few
    // pixels per row directly; everything else goes through the clip and the raster op.
    bool inside = false;
    for (const gdi::Rect& c : dc.clip.rects())
        inside |= c.contains(box);
    if (inside && op.code == R2_COPYPEN) {
        gdi::Surface& s = *dc.surface;
        if (brush.kind != gdi::BrushPaint::Kind::None)
            draw_thin_runs(dc, box, brush, op, [](int, int, int) {});
        TraceCache::Entry& e = t_cache.get(box.width(), box.height());
        const std::vector<size_t>& offsets = TraceCache::offsets(e, static_cast<size_t>(s.width()));
        uint32_t* corner = s.row(box.top) + box.left;
        const uint32_t colour = pen.colour;
        for (size_t off : offsets)
            corner[off] = colour;
        return;
    }
    draw_thin_runs(dc, box, brush, op,
                   [&](int y, int x0, int x1) { gdi::colour_run(dc, y, x0, x1, pen.colour, op); });
}

// A wide pen: the ring between the filled ellipse of the outer box and that of the inner.
void draw_wide(gdi::Dc& dc, const gdi::Rect& outer, const gdi::Rect& inner, const gdi::PenPaint& pen,
               const gdi::BrushPaint& brush, const gdi::Rop2& op)
{
    gdi::trace_ellipse(outer.width(), outer.height(), t_outer);
    gdi::trace_ellipse(inner.width(), inner.height(), t_inner);
    for (int y = 0; y < outer.height(); ++y) {
        Span o = filled(t_outer, outer.width(), y);
        if (o.empty())
            continue;
        int sy = outer.top + y;
        Span i = filled(t_inner, inner.width(), sy - inner.top);
        int ol = outer.left + o.x0, orr = outer.left + o.x1 + 1;
        if (i.empty()) {
            gdi::colour_run(dc, sy, ol, orr, pen.colour, op);
            continue;
        }
        int il = inner.left + i.x0, ir = inner.left + i.x1 + 1;
        gdi::brush_span(dc, sy, il, ir, brush, op);
        gdi::colour_run(dc, sy, ol, il, pen.colour, op);
        gdi::colour_run(dc, sy, ir, orr, pen.colour, op);
    }
}

// No pen: the brush fills the ellipse of the box less its right and bottom edge, where the
// pen would have been.
void draw_penless(gdi::Dc& dc, const gdi::Rect& box, const gdi::BrushPaint& brush, const gdi::Rop2& op)
{
    int w = box.width() - 1;
    int h = box.height() - 1;
    if (w <= 0 || h <= 0 || brush.kind == gdi::BrushPaint::Kind::None)
        return;
    gdi::trace_ellipse(w, h, t_outer);
    for (int y = 0; y < h; ++y) {
        Span s = filled(t_outer, w, y);
        if (!s.empty())
            gdi::brush_span(dc, box.top + y, box.left + s.x0, box.left + s.x1 + 1, brush, op);
    }
}

}  // namespace

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    kernel::ApiCall call("Ellipse", kernel::Hnd{hdc}, left, top, right, bottom);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(FALSE);
    gdi::Rect box = gdi::shape_rect(*dc, left, top, right, bottom);
    if (box.empty() || !gdi::can_draw(*dc))
        return call.ret(TRUE);
    gdi::Rop2 op(dc->rop2);
    gdi::PenPaint pen = gdi::pen_paint(*dc);
    gdi::BrushPaint brush = gdi::brush_paint(*dc, dc->brush);
    gdi::Rect drawn = box;
    if (pen.none) {
        draw_penless(*dc, box, brush, op);
    } else if (pen.width == 1) {
        draw_thin(*dc, box, pen, brush, op);
    } else {
        int w = pen.width;
        gdi::Rect outer = box;
        if (!pen.inside_frame)   // centred on the outline, as for rectangles
            outer = {box.left - (w - 1) / 2, box.top - (w - 1) / 2, box.right + w / 2, box.bottom + w / 2};
        gdi::Rect inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
        if (inner.empty())
            inner = {};
        draw_wide(*dc, outer, inner, pen, brush, op);
        drawn = outer;
    }
    gdi::mark_drawn(*dc, drawn);
    return call.ret(TRUE);
}
