// Rectangles: Rectangle with pen and brush, and FillRect, FrameRect and InvertRect.
#include "device.h"
#include "line_draw.h"
#include "objects.h"
#include "paint.h"
#include "platform/api/wingdi.h"
#include "platform/api/winuser.h"
#include "platform/kernel/api_call.h"

namespace {

// The ring between outer and inner, in four bands.
void fill_ring(gdi::Dc& dc, const gdi::Rect& outer, const gdi::Rect& inner, const gdi::BrushPaint& b,
               const gdi::Rop2& op)
{
    if (inner.empty()) {
        gdi::fill_rect(dc, outer, b, op);
        return;
    }
    gdi::fill_rect(dc, {outer.left, outer.top, outer.right, inner.top}, b, op);
    gdi::fill_rect(dc, {outer.left, inner.bottom, outer.right, outer.bottom}, b, op);
    gdi::fill_rect(dc, {outer.left, inner.top, inner.left, inner.bottom}, b, op);
    gdi::fill_rect(dc, {inner.right, inner.top, outer.right, inner.bottom}, b, op);
}

gdi::Rect deflate(const gdi::Rect& r, int d)
{
    gdi::Rect out{r.left + d, r.top + d, r.right - d, r.bottom - d};
    return out.empty() ? gdi::Rect{} : out;
}

}  // namespace

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    kernel::ApiCall call("Rectangle", kernel::Hnd{hdc}, left, top, right, bottom);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(FALSE);
    gdi::Rect box = gdi::shape_rect(*dc, left, top, right, bottom);
    if (box.empty() || !gdi::can_draw(*dc))
        return call.ret(TRUE);
    gdi::Rop2 op(dc->rop2);
    gdi::PenPaint pen = gdi::pen_paint(*dc);
    gdi::BrushPaint brush = gdi::brush_paint(*dc, dc->brush);
    if (pen.none) {
        // Without a pen the right and bottom edges move in by one, where a pen would have been.
        gdi::fill_rect(*dc, {box.left, box.top, box.right - 1, box.bottom - 1}, brush, op);
        return call.ret(TRUE);
    }
    // A 1x1 box has no pixel for a 1-pixel border to leave inside: nothing is drawn.
    if (pen.width == 1 && box.width() == 1 && box.height() == 1)
        return call.ret(TRUE);
    if (pen.width == 1 && pen.style >= static_cast<int>(PS_DASH) && pen.style <= static_cast<int>(PS_DASHDOTDOT)) {
        // Styled outlines run their dashes round the border like a closed polyline.
        gdi::fill_rect(*dc, deflate(box, 1), brush, op);
        const gdi::Point corners[] = {{box.left, box.top}, {box.right - 1, box.top},
                                      {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1}};
        int pos = 0;
        for (int i = 0; i < 4; ++i)
            gdi::stroke_line(*dc, pen, corners[i], corners[(i + 1) % 4], pos);
        if (box.width() == 1 || box.height() == 1)   // a degenerate border has no closing corner
            gdi::colour_run(*dc, box.bottom - 1, box.right - 1, box.right, pen.colour, op);
        gdi::mark_drawn(*dc, box);
        return call.ret(TRUE);
    }
    // A 1-pixel pen the colour of a solid brush (the intros' black bands) paints every pixel of
    // the box once, as one fill does.
    if (pen.width == 1 && brush.kind == gdi::BrushPaint::Kind::Solid && brush.colour == pen.colour) {
        gdi::fill_rect(*dc, box, brush, op);
        return call.ret(TRUE);
    }
    // A wide pen is centred on the outline through the outermost pixels, unless it is an
    // inside frame; a pen too wide for any inside covers the whole of its box.
    int w = pen.width;
    gdi::Rect outer = box;
    if (w > 1 && !pen.inside_frame)
        outer = {box.left - (w - 1) / 2, box.top - (w - 1) / 2, box.right + w / 2, box.bottom + w / 2};
    gdi::Rect inner = deflate(outer, w);
    gdi::fill_rect(*dc, inner, brush, op);
    gdi::BrushPaint pen_colour;
    pen_colour.kind = gdi::BrushPaint::Kind::Solid;
    pen_colour.colour = pen.colour;
    fill_ring(*dc, outer, inner, pen_colour, op);
    return call.ret(TRUE);
}

int WINAPI FillRect(HDC hdc, LPCRECT rect, HBRUSH brush)
{
    kernel::ApiCall call("FillRect", kernel::Hnd{hdc}, kernel::Ptr{rect}, kernel::Hnd{brush});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc || !rect || !gdi::find_brush(brush))
        return call.ret(0);
    gdi::Rect r = gdi::extent_rect(*dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    gdi::fill_rect(*dc, r, gdi::brush_paint(*dc, brush, true), gdi::Rop2(R2_COPYPEN));
    return call.ret(1);
}

int WINAPI FrameRect(HDC hdc, LPCRECT rect, HBRUSH brush)
{
    kernel::ApiCall call("FrameRect", kernel::Hnd{hdc}, kernel::Ptr{rect}, kernel::Hnd{brush});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc || !rect || !gdi::find_brush(brush))
        return call.ret(0);
    gdi::Rect r = gdi::shape_rect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return call.ret(1);   // an empty or reversed rectangle has no frame
    fill_ring(*dc, r, deflate(r, 1), gdi::brush_paint(*dc, brush, true), gdi::Rop2(R2_COPYPEN));
    return call.ret(1);
}

void WINAPI InvertRect(HDC hdc, LPCRECT rect)
{
    kernel::ApiCall call("InvertRect", kernel::Hnd{hdc}, kernel::Ptr{rect});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (!dc || !rect)
        return call.ret_void();
    gdi::Rect r = gdi::extent_rect(*dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    gdi::BrushPaint white;
    white.kind = gdi::BrushPaint::Kind::Solid;
    white.colour = 0xFFFFFF;
    gdi::fill_rect(*dc, r, white, gdi::Rop2(R2_XORPEN));
    call.ret_void();
}
