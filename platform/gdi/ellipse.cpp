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

// A 1-pixel outline and the inside between its halves.
void draw_thin(gdi::Dc& dc, const gdi::Rect& box, const gdi::PenPaint& pen, const gdi::BrushPaint& brush,
               const gdi::Rop2& op)
{
    int w = box.width();
    gdi::trace_ellipse(w, box.height(), t_outer);
    for (int y = 0; y < box.height(); ++y) {
        const gdi::EllipseRow& r = t_outer[static_cast<size_t>(y)];
        if (r.x0 < 0)
            continue;
        int sy = box.top + y;
        int right0 = w - 1 - r.x1;
        if (right0 <= r.x1 + 1) {   // the halves meet: one run, so no pixel is drawn twice
            gdi::colour_run(dc, sy, box.left + r.x0, box.left + w - r.x0, pen.colour, op);
            continue;
        }
        if (brush.kind != gdi::BrushPaint::Kind::None)
            gdi::brush_span(dc, sy, box.left + r.x1 + 1, box.left + right0, brush, op);
        gdi::colour_run(dc, sy, box.left + r.x0, box.left + r.x1 + 1, pen.colour, op);
        gdi::colour_run(dc, sy, box.left + right0, box.left + w - r.x0, pen.colour, op);
    }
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
