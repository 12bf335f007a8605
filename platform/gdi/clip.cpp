// Clipping: the DC's clip from its visible area and the application's clip region, and the
// calls that set and read that region.
#include <algorithm>

#include "device.h"
#include "objects.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

namespace gdi {

void update_clip(Dc& dc)
{
    dc.clip = dc.visible;
    if (dc.has_clip_region) {
        Region r = dc.clip_region;
        r.offset(dc.origin.x, dc.origin.y);
        dc.clip.intersect(r);
    }
}

}  // namespace gdi

namespace {

int region_kind(const gdi::Region& r)
{
    if (r.empty())
        return NULLREGION;
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Everything a 16-bit device coordinate can reach: the clip region of a DC that has none.
constexpr gdi::Rect kEverything{-32768, -32768, 32768, 32768};

// A logical rectangle as a device rectangle with its corners in order.
gdi::Rect device_rect(const gdi::Dc& dc, int l, int t, int r, int b)
{
    gdi::Point a = gdi::to_device(dc, {l, t});
    gdi::Point c = gdi::to_device(dc, {r, b});
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

}  // namespace

int WINAPI SelectClipRgn(HDC hdc, HRGN region)
{
    kernel::ApiCall call("SelectClipRgn", kernel::Hnd{hdc}, kernel::Hnd{region});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(ERROR);
    if (region == 0) {
        dc->has_clip_region = false;
        dc->clip_region.clear();
    } else {
        gdi::RegionObject* r = gdi::find_region(region);
        if (!r)
            return call.ret(ERROR);
        dc->has_clip_region = true;
        dc->clip_region = r->region;   // a copy: the application may change or delete its region
    }
    gdi::update_clip(*dc);
    return call.ret(region_kind(dc->clip));
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    kernel::ApiCall call("IntersectClipRect", kernel::Hnd{hdc}, left, top, right, bottom);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(ERROR);
    if (!dc->has_clip_region) {
        dc->has_clip_region = true;
        dc->clip_region = gdi::Region(kEverything);
    }
    dc->clip_region.intersect(device_rect(*dc, left, top, right, bottom));
    gdi::update_clip(*dc);
    return call.ret(region_kind(dc->clip));
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    kernel::ApiCall call("ExcludeClipRect", kernel::Hnd{hdc}, left, top, right, bottom);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(ERROR);
    if (!dc->has_clip_region) {
        dc->has_clip_region = true;
        dc->clip_region = gdi::Region(kEverything);
    }
    dc->clip_region.subtract(device_rect(*dc, left, top, right, bottom));
    gdi::update_clip(*dc);
    return call.ret(region_kind(dc->clip));
}

int WINAPI GetClipBox(HDC hdc, LPRECT rect)
{
    kernel::ApiCall call("GetClipBox", kernel::Hnd{hdc}, kernel::Ptr{rect});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc || !rect)
        return call.ret(ERROR);
    gdi::Rect b = dc->clip.bounds();
    b = b.offset(-dc->origin.x, -dc->origin.y);
    gdi::Point a = gdi::to_logical(*dc, {b.left, b.top});
    gdi::Point c = gdi::to_logical(*dc, {b.right, b.bottom});
    if (dc->clip.empty())
        a = c = {0, 0};
    *rect = {static_cast<int16_t>(std::min(a.x, c.x)), static_cast<int16_t>(std::min(a.y, c.y)),
             static_cast<int16_t>(std::max(a.x, c.x)), static_cast<int16_t>(std::max(a.y, c.y))};
    call.out("rect", std::to_string(rect->left) + "," + std::to_string(rect->top) + "," +
                         std::to_string(rect->right) + "," + std::to_string(rect->bottom));
    return call.ret(region_kind(dc->clip));
}
