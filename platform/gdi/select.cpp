// SelectObject: putting pens, brushes, fonts, bitmaps and clip regions into a DC.
#include "device.h"
#include "objects.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/handle_table.h"

namespace {

// SelectObject dispatches on the handle's kind: pens, brushes and fonts share one slot exchange,
// bitmaps go through select_bitmap, which also redirects the DC's drawing, and regions are handed
// to SelectClipRgn. The exchange adjusts the selection counts of the incoming and outgoing
// objects, and select_bitmap consults that count. A pen, brush, font or bitmap that is not found
// yields 0 and leaves the DC as it was.
HGDIOBJ swap_in(HGDIOBJ& slot, HGDIOBJ obj)
{
    HGDIOBJ previous = slot;
    if (previous == obj)
        return previous;
    gdi::add_selection(obj, 1);
    gdi::add_selection(previous, -1);
    slot = obj;
    return previous;
}

// A bitmap goes into one memory DC at a time; the DC then draws on its pixels.
HGDIOBJ select_bitmap(gdi::Dc& dc, HBITMAP bitmap)
{
    gdi::BitmapObject* bm = gdi::find_bitmap(bitmap);
    if (!bm || !dc.is_memory)
        return 0;
    // Must come before the count check: a bitmap already in this DC is counted as selected and
    // would be refused below.
    if (bitmap == dc.bitmap)
        return bitmap;
    // Stock bitmaps are exempt, so several DCs may hold one at once.
    if (!bm->stock && bm->selections > 0)
        return 0;
    HGDIOBJ previous = swap_in(dc.bitmap, bitmap);
    // The surface pointer aims into the bitmap object, which therefore has to outlive its
    // selection.
    dc.surface = &bm->surface;
    dc.visible = gdi::Region(bm->surface.bounds());
    gdi::update_clip(dc);
    return previous;
}

}  // namespace

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ obj)
{
    kernel::ApiCall call("SelectObject", kernel::Hnd{hdc}, kernel::Hnd{obj});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret_handle(HGDIOBJ{0});
    switch (kernel::handle_kind(obj)) {
    case kernel::HandleKind::Pen:
        if (gdi::find_pen(obj))
            return call.ret_handle(swap_in(dc->pen, obj));
        break;
    case kernel::HandleKind::Brush:
        if (gdi::find_brush(obj))
            return call.ret_handle(swap_in(dc->brush, obj));
        break;
    case kernel::HandleKind::Font:
        if (gdi::find_font_object(obj))
            return call.ret_handle(swap_in(dc->font, obj));
        break;
    case kernel::HandleKind::Bitmap:
        return call.ret_handle(select_bitmap(*dc, obj));
    case kernel::HandleKind::Region:
        if (gdi::find_region(obj))   // the region type, as SelectClipRgn returns it
            return call.ret_handle(static_cast<HGDIOBJ>(SelectClipRgn(hdc, obj)));
        break;
    default:
        break;
    }
    return call.ret_handle(HGDIOBJ{0});
}
