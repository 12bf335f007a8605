// Lines: MoveTo, LineTo and Polyline with the selected pen; the end point is left out.
#include "device.h"
#include "line_draw.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

// Strokes lines in surface coordinates while the DC keeps its current position in the caller's.
// MoveTo sets that position and returns the old one, LineTo starts from it and moves it on, and
// Polyline neither reads nor changes it. Both drawing calls hand the box that stroke_line returns
// to mark_drawn.
DWORD WINAPI MoveTo(HDC hdc, int x, int y)
{
    kernel::ApiCall call("MoveTo", kernel::Hnd{hdc}, x, y);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(DWORD{0});
    gdi::Point old = dc->current_position;
    dc->current_position = {x, y};
    return call.ret(static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y))));
}

BOOL WINAPI LineTo(HDC hdc, int x, int y)
{
    kernel::ApiCall call("LineTo", kernel::Hnd{hdc}, x, y);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(FALSE);
    gdi::Point from = dc->current_position;
    // Set before the can_draw test, so the position advances even when nothing can be drawn.
    dc->current_position = {x, y};
    if (!gdi::can_draw(*dc))
        return call.ret(TRUE);
    int style_pos = 0;
    gdi::Rect box = gdi::stroke_line(*dc, gdi::pen_paint(*dc), gdi::to_surface(*dc, from.x, from.y),
                                     gdi::to_surface(*dc, x, y), style_pos);
    gdi::mark_drawn(*dc, box);
    return call.ret(TRUE);
}

BOOL WINAPI Polyline(HDC hdc, const POINT* pts, int count)
{
    kernel::ApiCall call("Polyline", kernel::Hnd{hdc}, kernel::Ptr{pts}, count);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc || !pts || count < 2)
        return call.ret(FALSE);
    if (!gdi::can_draw(*dc))
        return call.ret(TRUE);
    gdi::PenPaint pen = gdi::pen_paint(*dc);
    // Shared by all segments, so the pen's style state carries on across corners instead of
    // restarting.
    int style_pos = 0;
    gdi::Rect box;
    // count points make count - 1 segments; their boxes are united and marked once.
    for (int i = 0; i + 1 < count; ++i)
        box = box.united(gdi::stroke_line(*dc, pen, gdi::to_surface(*dc, pts[i].x, pts[i].y),
                                          gdi::to_surface(*dc, pts[i + 1].x, pts[i + 1].y), style_pos));
    gdi::mark_drawn(*dc, box);
    return call.ret(TRUE);
}
