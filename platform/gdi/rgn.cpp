// Region objects: CreateRectRgn and the calls that combine, move and test regions.
#include "device.h"
#include "objects.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

namespace gdi {

// The kind comes from how many rectangles the list holds, not from the outline: an area held as
// two abutting rectangles reports COMPLEXREGION even if together they form one box.
int region_kind(const Region& r)
{
    if (r.empty())
        return NULLREGION;
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace gdi

namespace {

using gdi::region_kind;

gdi::Rect ordered(int l, int t, int r, int b) { return gdi::ordered_rect({l, t}, {r, b}); }

}  // namespace

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom)
{
    kernel::ApiCall call("CreateRectRgn", left, top, right, bottom);
    if (call.fail())
        return call.ret_handle(HRGN{0});
    return call.ret_handle(gdi::add_region(gdi::Region(ordered(left, top, right, bottom))));
}

HRGN WINAPI CreateRectRgnIndirect(LPCRECT rect)
{
    kernel::ApiCall call("CreateRectRgnIndirect", kernel::Ptr{rect});
    if (call.fail() || !rect)
        return call.ret_handle(HRGN{0});
    return call.ret_handle(gdi::add_region(gdi::Region(ordered(rect->left, rect->top, rect->right, rect->bottom))));
}

BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    kernel::ApiCall call("SetRectRgn", kernel::Hnd{region}, left, top, right, bottom);
    gdi::RegionObject* r = gdi::find_region(region);
    if (call.fail() || !r)
        return call.ret(FALSE);
    // Replaces the contents under the existing handle, so the caller's HRGN stays the same and the
    // old rectangles are dropped.
    r->region = gdi::Region(ordered(left, top, right, bottom));
    return call.ret(TRUE);
}

int WINAPI CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    kernel::ApiCall call("CombineRgn", kernel::Hnd{dest}, kernel::Hnd{a}, kernel::Hnd{b}, mode);
    gdi::RegionObject* d = gdi::find_region(dest);
    gdi::RegionObject* ra = gdi::find_region(a);
    // RGN_COPY reads only the first source, so b is not looked up and may be any value.
    gdi::RegionObject* rb = mode == RGN_COPY ? nullptr : gdi::find_region(b);
    // RGN_AND and RGN_COPY are the lowest and highest modes. Past this check rb is non-null for
    // each case below that dereferences it.
    if (call.fail() || !d || !ra || (mode != RGN_COPY && !rb) || mode < RGN_AND || mode > RGN_COPY)
        return call.ret(ERROR);
    // The result is built in a copy because dest may name the same region as a or b; d is written
    // only after both sources have been read.
    gdi::Region out = ra->region;
    switch (mode) {
    case RGN_AND: out.intersect(rb->region); break;
    case RGN_OR: out.add(rb->region); break;
    // Exclusive-or is the union less the overlap. With a spanning columns 0 to 10 and b 5 to 15,
    // both is 5 to 10, the union 0 to 15, and 0 to 5 and 10 to 15 remain.
    case RGN_XOR: {
        gdi::Region both = ra->region;
        both.intersect(rb->region);
        out.add(rb->region);
        out.subtract(both);
        break;
    }
    case RGN_DIFF: out.subtract(rb->region); break;
    // RGN_COPY lands here, as out already equals the first source.
    default: break;
    }
    d->region = std::move(out);
    return call.ret(region_kind(d->region));
}

int WINAPI OffsetRgn(HRGN region, int dx, int dy)
{
    kernel::ApiCall call("OffsetRgn", kernel::Hnd{region}, dx, dy);
    gdi::RegionObject* r = gdi::find_region(region);
    if (call.fail() || !r)
        return call.ret(ERROR);
    r->region.offset(dx, dy);
    return call.ret(region_kind(r->region));
}

BOOL WINAPI PtInRegion(HRGN region, int x, int y)
{
    kernel::ApiCall call("PtInRegion", kernel::Hnd{region}, x, y);
    gdi::RegionObject* r = gdi::find_region(region);
    if (call.fail() || !r)
        return call.ret(FALSE);
    return call.ret(r->region.contains(x, y) ? TRUE : FALSE);
}

// Reads the bounds that Region keeps current, so no rectangles are scanned. An empty region still
// succeeds and returns NULLREGION, which is distinct from ERROR.
int WINAPI GetRgnBox(HRGN region, LPRECT rect)
{
    kernel::ApiCall call("GetRgnBox", kernel::Hnd{region}, kernel::Ptr{rect});
    gdi::RegionObject* r = gdi::find_region(region);
    if (call.fail() || !r || !rect)
        return call.ret(ERROR);
    *rect = gdi::api_rect(r->region.bounds());
    return call.ret(region_kind(r->region));
}
