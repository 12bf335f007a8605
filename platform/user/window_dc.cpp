// The DCs USER hands out for windows: GetDC, GetWindowDC and ReleaseDC, and the DCs of
// BeginPaint, each clipped to its window's visible region and moved along with it.
#include "window_dc.h"

#include <algorithm>

#include "platform/kernel/api_call.h"
#include "gdi_view.h"
#include "geometry.h"
#include "state.h"
#include "surface_map.h"
#include "visible.h"
#include "window.h"

namespace user {

namespace {

std::vector<UserDc>& dcs() { return state().dcs; }

// Both in the coordinates of the window's surface, whose corner lies at surface_origin on the
// screen: the screen's own corner, or the top-level's on a desktop window of its own.
gdi::Region dc_region(const UserDc& d)
{
    if (!d.hwnd)
        return gdi::Region(screen_bounds());
    Window* w = find_window(d.hwnd);
    if (!w)
        return {};
    gdi::Region rgn = visible_region(*w, d.area);
    if (d.use == DcUse::Paint)
        rgn.intersect(d.paint_area);
    const gdi::Point at = surface_origin(*w);
    rgn.offset(-at.x, -at.y);
    return rgn;
}

gdi::Point dc_origin(const UserDc& d)
{
    Window* w = find_window(d.hwnd);
    if (!w)
        return {};
    const gdi::Rect& r = d.area == Area::Window ? w->window_rect : w->client_rect;
    const gdi::Point at = surface_origin(*w);
    return {r.left - at.x, r.top - at.y};
}

}  // namespace

HDC make_dc(HWND hwnd, Area area, DcUse use, const gdi::Region& paint_area)
{
    gdi::Surface* surface = screen_surface();
    if (hwnd) {
        Window* w = find_window(hwnd);
        if (!w)
            return 0;
        surface = surface_for(*w);
    }
    if (!surface)
        return 0;
    UserDc d;
    d.hwnd = hwnd;
    d.area = area;
    d.use = use;
    if (use == DcUse::Paint)
        d.paint_area = paint_area;
    d.hdc = gdi::create_dc(surface, dc_origin(d), dc_region(d), hwnd);
    if (!d.hdc)
        return 0;
    dcs().push_back(std::move(d));
    return dcs().back().hdc;
}

bool release_dc(HDC hdc, DcUse use)
{
    auto it = std::find_if(dcs().begin(), dcs().end(), [&](const UserDc& d) { return d.hdc == hdc; });
    if (it == dcs().end() || it->use != use)
        return false;
    gdi::delete_dc(hdc);
    dcs().erase(it);
    return true;
}

// WM_ERASEBKGND now for what is owed, on a DC clipped to the update region.
void refresh_dcs()
{
    for (const UserDc& d : dcs())
        gdi::set_dc_visible(d.hdc, dc_origin(d), dc_region(d));
}

void release_window_dcs(HWND hwnd)
{
    for (auto it = dcs().begin(); it != dcs().end();) {
        if (it->hwnd == hwnd) {
            gdi::delete_dc(it->hdc);
            it = dcs().erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace user

using namespace user;

HDC WINAPI GetDC(HWND hwnd)
{
    kernel::ApiCall call("GetDC", kernel::Hnd{hwnd});
    if (call.fail())
        return call.ret_handle(HDC(0));
    return call.ret_handle(make_dc(hwnd, Area::Client, DcUse::Common));
}

HDC WINAPI GetWindowDC(HWND hwnd)
{
    kernel::ApiCall call("GetWindowDC", kernel::Hnd{hwnd});
    if (call.fail())
        return call.ret_handle(HDC(0));
    // GetWindowDC(NULL) is the screen, like GetDC(NULL).
    return call.ret_handle(make_dc(hwnd, hwnd ? Area::Window : Area::Client, DcUse::Common));
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc)
{
    kernel::ApiCall call("ReleaseDC", kernel::Hnd{hwnd}, kernel::Hnd{hdc});
    auto it = std::find_if(dcs().begin(), dcs().end(), [&](const UserDc& d) { return d.hdc == hdc; });
    if (it == dcs().end() || it->hwnd != hwnd)
        return call.ret(0);
    return call.ret(release_dc(hdc, DcUse::Common) ? 1 : 0);
}

