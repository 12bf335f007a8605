// Clipping: the DC's clip from its visible area and the application's clip region, and the
// calls that set and read that region.
#include <string>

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

using gdi::region_kind;

// Everything a 16-bit device coordinate can reach: the clip region of a DC that has none.
constexpr gdi::Rect kEverything{-32768, -32768, 32768, 32768};

// IntersectClipRect and ExcludeClipRect: the application's clip region, all of the DC while
// it has none, narrowed by a logical rectangle.
int narrow_clip(kernel::ApiName name, HDC hdc, int left, int top, int right, int bottom, bool exclude)
{
    kernel::ApiCall call(name, kernel::Hnd{hdc}, left, top, right, bottom);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(ERROR);
    if (!dc->has_clip_region) {
        dc->has_clip_region = true;
        dc->clip_region = gdi::Region(kEverything);
    }
    const gdi::Rect r = gdi::device_rect(*dc, left, top, right, bottom);
    if (exclude)
        dc->clip_region.subtract(r);
    else
        dc->clip_region.intersect(r);
    gdi::update_clip(*dc);
    return call.ret(region_kind(dc->clip));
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
    return narrow_clip("IntersectClipRect", hdc, left, top, right, bottom, false);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return narrow_clip("ExcludeClipRect", hdc, left, top, right, bottom, true);
}

int WINAPI GetClipBox(HDC hdc, LPRECT rect)
{
    kernel::ApiCall call("GetClipBox", kernel::Hnd{hdc}, kernel::Ptr{rect});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc || !rect)
        return call.ret(ERROR);
    gdi::Rect box;   // an empty clip reports all zeros
    if (!dc->clip.empty()) {
        const gdi::Rect b = dc->clip.bounds().offset(-dc->origin.x, -dc->origin.y);
        box = gdi::ordered_rect(gdi::to_logical(*dc, {b.left, b.top}), gdi::to_logical(*dc, {b.right, b.bottom}));
    }
    *rect = gdi::api_rect(box);
    call.out("rect", std::to_string(rect->left) + "," + std::to_string(rect->top) + "," +
                         std::to_string(rect->right) + "," + std::to_string(rect->bottom));
    return call.ret(region_kind(dc->clip));
}
