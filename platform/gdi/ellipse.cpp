// Ellipse: outline with the selected pen, inside with the selected brush.
#include <algorithm>
#include <vector>

#include "device.h"
#include "ellipse_trace.h"
#include "paint.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"
#include "state.h"

namespace {

using gdi::EllipseRow;
using gdi::EllipseTrace;

// Device boxes of 16-bit GDI never come near this; beyond it the trace's arithmetic would not
// be exact, so the call fails instead of drawing something wrong.
constexpr int kMaxSide = 1 << 19;

// The part of box (box-relative) that can show through the DC's clip: all the trace needs.
gdi::Rect view_of(const gdi::Dc& dc, const gdi::Rect& box)
{
    return dc.clip.bounds().intersected(box).offset(-box.left, -box.top);
}

// Row y (box-relative) of the filled ellipse, outline included, as [x0, x1).
struct Span {
    int x0 = 0;
    int x1 = 0;
    bool empty() const { return x1 <= x0; }
};
Span filled(const EllipseTrace& t, int w, int y)
{
    const EllipseRow r = t.at(y);
    return r.empty() ? Span{} : Span{r.x0, w - r.x0};
}

// A 1-pixel outline and the inside between its halves. put(y, x0, x1) paints an outline run.
template <class Put>
void thin_rows(gdi::Dc& dc, const gdi::Rect& box, const EllipseTrace& t, const gdi::BrushPaint& brush,
               const gdi::Rop2& op, Put&& put)
{
    const int w = box.width();
    for (size_t k = 0; k < t.rows.size(); ++k) {
        const EllipseRow& r = t.rows[k];
        if (r.empty())
            continue;
        const int sy = box.top + t.first + static_cast<int>(k);
        const int right0 = w - 1 - r.x1;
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
    const int w = box.width();
    gdi::Scratch& scratch = gdi::scratch();
    gdi::TraceCache::Entry* cached = scratch.traces.find(w, box.height());
    if (!cached)
        gdi::trace_ellipse(w, box.height(), view_of(dc, box), scratch.outer);
    const EllipseTrace& trace = cached ? cached->trace : scratch.outer;
    auto through_clip = [&](int y, int x0, int x1) { gdi::colour_run(dc, y, x0, x1, pen.colour, op); };
    if (op.code != R2_COPYPEN) {
        thin_rows(dc, box, trace, brush, op, through_clip);
        return;
    }
    // A plain pen writes its pixels directly: on a box the clip leaves whole, as a single loop
    // over the cached offsets; where the clip leaves one piece of it, cut to that run by run (a
    // huge box through the screen); anything else run by run through the clip.
    gdi::Surface& s = *dc.surface;
    const uint32_t colour = pen.colour;
    int pieces = 0;
    gdi::Rect piece;
    gdi::for_clipped_rect(dc.clip, box, [&](const gdi::Rect& p) {
        ++pieces;
        piece = p;
    });
    if (pieces == 0)
        return;
    const bool inside = pieces == 1 && piece == box;
    if (inside && cached) {
        if (brush.kind != gdi::BrushPaint::Kind::None)
            thin_rows(dc, box, trace, brush, op, [](int, int, int) {});
        uint32_t* corner = s.row(box.top) + box.left;
        const std::vector<size_t>& offsets = gdi::TraceCache::offsets(*cached, w, static_cast<size_t>(s.width()));
        const size_t n = offsets.size();
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {   // four stores a turn: the loop itself is most of the cost
            corner[offsets[i]] = colour;
            corner[offsets[i + 1]] = colour;
            corner[offsets[i + 2]] = colour;
            corner[offsets[i + 3]] = colour;
        }
        for (; i < n; ++i)
            corner[offsets[i]] = colour;
        return;
    }
    if (pieces != 1) {
        thin_rows(dc, box, trace, brush, op, through_clip);
        return;
    }
    const gdi::Rect c = piece;
    thin_rows(dc, box, trace, brush, op, [&](int y, int x0, int x1) {
        x0 = std::max(x0, c.left);
        x1 = std::min(x1, c.right);
        if (y >= c.top && y < c.bottom && x0 < x1)
            std::fill(s.row(y) + x0, s.row(y) + x1, colour);
    });
}

// A wide pen: the ring between the filled ellipse of the outer box and that of the inner.
void draw_wide(gdi::Dc& dc, const gdi::Rect& outer, const gdi::Rect& inner, const gdi::PenPaint& pen,
               const gdi::BrushPaint& brush, const gdi::Rop2& op)
{
    EllipseTrace& t_outer = gdi::scratch().outer;
    EllipseTrace& t_inner = gdi::scratch().inner;
    gdi::trace_ellipse(outer.width(), outer.height(), view_of(dc, outer), t_outer);
    gdi::trace_ellipse(inner.width(), inner.height(), view_of(dc, inner), t_inner);
    for (size_t k = 0; k < t_outer.rows.size(); ++k) {
        const int y = t_outer.first + static_cast<int>(k);
        const Span o = filled(t_outer, outer.width(), y);
        if (o.empty())
            continue;
        const int sy = outer.top + y;
        const Span i = filled(t_inner, inner.width(), sy - inner.top);
        const int ol = outer.left + o.x0, orr = outer.left + o.x1;
        if (i.empty()) {
            gdi::colour_run(dc, sy, ol, orr, pen.colour, op);
            continue;
        }
        const int il = inner.left + i.x0, ir = inner.left + i.x1;
        gdi::brush_span(dc, sy, il, ir, brush, op);
        gdi::colour_run(dc, sy, ol, il, pen.colour, op);
        gdi::colour_run(dc, sy, ir, orr, pen.colour, op);
    }
}

// No pen: the brush fills the ellipse of the box less its right and bottom edge, where the
// pen would have been.
void draw_penless(gdi::Dc& dc, const gdi::Rect& box, const gdi::BrushPaint& brush, const gdi::Rop2& op)
{
    const gdi::Rect inside{box.left, box.top, box.right - 1, box.bottom - 1};
    if (inside.empty() || brush.kind == gdi::BrushPaint::Kind::None)
        return;
    EllipseTrace& t_outer = gdi::scratch().outer;
    gdi::trace_ellipse(inside.width(), inside.height(), view_of(dc, inside), t_outer);
    for (size_t k = 0; k < t_outer.rows.size(); ++k) {
        const int y = t_outer.first + static_cast<int>(k);
        const Span s = filled(t_outer, inside.width(), y);
        if (!s.empty())
            gdi::brush_span(dc, inside.top + y, inside.left + s.x0, inside.left + s.x1, brush, op);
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
    if (box.width() > kMaxSide || box.height() > kMaxSide)
        return call.ret(FALSE);
    if (box.empty() || !gdi::can_draw(*dc))
        return call.ret(TRUE);
    gdi::PenPaint pen = gdi::pen_paint(*dc);
    gdi::Rect drawn = box;
    if (!pen.none && pen.width > 1 && !pen.inside_frame) {   // centred on the outline, as for rectangles
        const int w = pen.width;
        drawn = {box.left - (w - 1) / 2, box.top - (w - 1) / 2, box.right + w / 2, box.bottom + w / 2};
    }
    if (!drawn.intersects(dc->clip.bounds()))
        return call.ret(TRUE);   // nothing of it shows (a mirror image far off the screen)
    gdi::Rop2 op(dc->rop2);
    gdi::BrushPaint brush = gdi::brush_paint(*dc, dc->brush);
    if (pen.none) {
        draw_penless(*dc, box, brush, op);
    } else if (pen.width == 1) {
        draw_thin(*dc, box, pen, brush, op);
    } else {
        const int w = pen.width;
        gdi::Rect inner{drawn.left + w, drawn.top + w, drawn.right - w, drawn.bottom - w};
        if (inner.empty())
            inner = {};
        draw_wide(*dc, drawn, inner, pen, brush, op);
    }
    gdi::mark_drawn(*dc, drawn);
    return call.ret(TRUE);
}
