// Mapping modes: logical to device coordinates, the window and viewport calls, DPtoLP/LPtoDP.
#include <cstdlib>

#include "device.h"
#include "font.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

namespace gdi {

// Converts points between logical and device space by subtracting the source space's origin,
// scaling by the ratio of the window and viewport extents, and adding the other space's origin;
// MM_TEXT skips the scaling. Origins, extents and mode live in the DC: SetMapMode resets or
// carries over the extents, and the origin and extent calls write them through set_point. In
// MM_ISOTROPIC an extent change is followed by fit_isotropic, so the stored viewport can be
// smaller than the one asked for. DPtoLP and LPtoDP run the two conversions over an array in
// place.
Point to_device(const Dc& dc, Point p)
{
    if (dc.map_mode == MM_TEXT)
        return {p.x - dc.window_org.x + dc.viewport_org.x, p.y - dc.window_org.y + dc.viewport_org.y};
    // The window origin is in logical units, so it comes off before scaling; the viewport origin
    // is in pixels, so it goes on after. With window origin 10 and extent 100, viewport origin 5
    // and extent 50, logical 30 becomes 20 * 50 / 100 + 5 = 15.
    return {mul_div_round(p.x - dc.window_org.x, dc.viewport_ext.x, dc.window_ext.x) + dc.viewport_org.x,
            mul_div_round(p.y - dc.window_org.y, dc.viewport_ext.y, dc.window_ext.y) + dc.viewport_org.y};
}

// Inverse of to_device, with the extents swapped. Because of rounding, a round trip can miss the
// starting point when several logical units share one pixel.
Point to_logical(const Dc& dc, Point p)
{
    if (dc.map_mode == MM_TEXT)
        return {p.x - dc.viewport_org.x + dc.window_org.x, p.y - dc.viewport_org.y + dc.window_org.y};
    return {mul_div_round(p.x - dc.viewport_org.x, dc.window_ext.x, dc.viewport_ext.x) + dc.window_org.x,
            mul_div_round(p.y - dc.viewport_org.y, dc.window_ext.y, dc.viewport_ext.y) + dc.window_org.y};
}

int device_pen_width(const Dc& dc, int logical_width)
{
    int w = std::abs(logical_width);
    if (w == 0)
        return 1;
    // At a window extent of 4 to a viewport extent of 1, a pen of width 1 scales to 0 and is
    // raised to 1 below, so a thin pen does not vanish. The outer abs drops the sign of a mirrored
    // axis.
    if (dc.map_mode != MM_TEXT)   // pen widths scale along x
        w = std::abs(mul_div_round(w, dc.viewport_ext.x, dc.window_ext.x));
    return w < 1 ? 1 : w;
}

}  // namespace gdi

namespace {

// x goes in the low word and y in the high word, both cut to 16 bits: (-1, 2) packs to 0x0002FFFF.
DWORD pack(gdi::Point p)
{
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(static_cast<int16_t>(p.x)),
                                       static_cast<WORD>(static_cast<int16_t>(p.y))));
}

// Isotropic mode keeps one unit the same size on both axes by shrinking the viewport extent
// of the axis that would otherwise be stretched more.
void fit_isotropic(gdi::Dc& dc)
{
    if (dc.map_mode != MM_ISOTROPIC)
        return;
    // Compares the scales vx/wx and vy/wy by cross-multiplying, which avoids division; the 64-bit
    // products cannot overflow.
    long long sx = std::llabs(static_cast<long long>(dc.viewport_ext.x) * dc.window_ext.y);
    long long sy = std::llabs(static_cast<long long>(dc.viewport_ext.y) * dc.window_ext.x);
    auto sign = [](int v) { return v < 0 ? -1 : 1; };
    if (sx > sy) {
        // Window 100x100 with viewport 200x50 gives 20000 against 5000, so the x extent shrinks to
        // 100 * 50 / 100 = 50. The sign is put back to keep the axis direction, and a result of 0
        // becomes 1 because to_logical divides by this extent.
        int v = gdi::mul_div_round(std::abs(dc.window_ext.x), std::abs(dc.viewport_ext.y), std::abs(dc.window_ext.y));
        dc.viewport_ext.x = sign(dc.viewport_ext.x) * (v == 0 ? 1 : v);
    } else if (sy > sx) {
        int v = gdi::mul_div_round(std::abs(dc.window_ext.y), std::abs(dc.viewport_ext.x), std::abs(dc.window_ext.x));
        dc.viewport_ext.y = sign(dc.viewport_ext.y) * (v == 0 ? 1 : v);
    }
}

// The fixed modes at the display's resolution; their y axis points up.
void set_fixed_extents(gdi::Dc& dc)
{
    int units = 0;   // logical units per inch
    switch (dc.map_mode) {
    case MM_LOMETRIC: units = 254; break;
    case MM_HIMETRIC: units = 2540; break;
    case MM_LOENGLISH: units = 100; break;
    case MM_HIENGLISH: units = 1000; break;
    case MM_TWIPS: units = 1440; break;
    default: return;
    }
    // One inch of logical units spans kLogPixels device pixels; the negative y extent is what
    // turns the axis upwards.
    dc.window_ext = {units, units};
    dc.viewport_ext = {gdi::kLogPixels, -gdi::kLogPixels};
}

enum class Which { ViewportOrg, ViewportExt, WindowOrg, WindowExt };

DWORD set_point(kernel::ApiName name, HDC hdc, int x, int y, Which which)
{
    kernel::ApiCall call(name, kernel::Hnd{hdc}, x, y);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(DWORD{0});
    gdi::Point* target = nullptr;
    switch (which) {
    case Which::ViewportOrg: target = &dc->viewport_org; break;
    case Which::ViewportExt: target = &dc->viewport_ext; break;
    case Which::WindowOrg: target = &dc->window_org; break;
    case Which::WindowExt: target = &dc->window_ext; break;
    }
    // Taken before the write, so the caller gets the old value even when fit_isotropic then
    // changes the viewport.
    DWORD previous = pack(*target);
    bool extent = which == Which::ViewportExt || which == Which::WindowExt;
    if (extent) {
        // Extents mean something only in the scalable modes, and never may be zero.
        if (dc->map_mode != MM_ISOTROPIC && dc->map_mode != MM_ANISOTROPIC)
            return call.ret(previous);
        if (x == 0 || y == 0)
            return call.ret(DWORD{0});
    }
    *target = {x, y};
    // In isotropic mode the order of calls matters, because the fitted viewport replaces the
    // requested one. From 1:1, window (4, 1) then viewport (200, 50) keeps 200x50; the other order
    // first cuts the viewport to 50x50, then shrinks its y extent again.
    if (extent)
        fit_isotropic(*dc);
    return call.ret(previous);
}

DWORD get_point(kernel::ApiName name, HDC hdc, Which which)
{
    kernel::ApiCall call(name, kernel::Hnd{hdc});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(DWORD{0});
    switch (which) {
    case Which::ViewportOrg: return call.ret(pack(dc->viewport_org));
    case Which::ViewportExt: return call.ret(pack(dc->viewport_ext));
    case Which::WindowOrg: return call.ret(pack(dc->window_org));
    case Which::WindowExt: return call.ret(pack(dc->window_ext));
    }
    return call.ret(DWORD{0});
}

// Both directions share this loop, with map choosing the conversion. A null array is accepted when
// count is 0, and results are cut to 16 bits as they overwrite the input.
BOOL convert_points(kernel::ApiName name, HDC hdc, LPPOINT pts, int count, gdi::Point (*map)(const gdi::Dc&, gdi::Point))
{
    kernel::ApiCall call(name, kernel::Hnd{hdc}, kernel::Ptr{pts}, count);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc || (!pts && count > 0) || count < 0)
        return call.ret(FALSE);
    for (int i = 0; i < count; ++i) {
        gdi::Point p = map(*dc, {pts[i].x, pts[i].y});
        pts[i] = {static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
    }
    return call.ret(TRUE);
}

}  // namespace

int WINAPI SetMapMode(HDC hdc, int mode)
{
    kernel::ApiCall call("SetMapMode", kernel::Hnd{hdc}, mode);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return call.ret(0);
    const int previous = dc->map_mode;
    // Must be stored before the branches below: fit_isotropic and set_fixed_extents both read the
    // mode from the DC. The origins are left as they were.
    dc->map_mode = mode;
    if (mode == MM_TEXT) {
        dc->window_ext = dc->viewport_ext = {1, 1};
    } else if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
        // Coming from a fixed mode the extents carry over; from MM_TEXT they start at 1:1.
        if (previous == MM_TEXT)
            dc->window_ext = dc->viewport_ext = {1, 1};
        fit_isotropic(*dc);
    } else {
        set_fixed_extents(*dc);
    }
    return call.ret(previous);
}

int WINAPI GetMapMode(HDC hdc)
{
    kernel::ApiCall call("GetMapMode", kernel::Hnd{hdc});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(0);
    return call.ret(dc->map_mode);
}

DWORD WINAPI SetViewportOrg(HDC hdc, int x, int y) { return set_point("SetViewportOrg", hdc, x, y, Which::ViewportOrg); }
DWORD WINAPI SetViewportExt(HDC hdc, int x, int y) { return set_point("SetViewportExt", hdc, x, y, Which::ViewportExt); }
DWORD WINAPI SetWindowOrg(HDC hdc, int x, int y) { return set_point("SetWindowOrg", hdc, x, y, Which::WindowOrg); }
DWORD WINAPI SetWindowExt(HDC hdc, int x, int y) { return set_point("SetWindowExt", hdc, x, y, Which::WindowExt); }
DWORD WINAPI GetViewportOrg(HDC hdc) { return get_point("GetViewportOrg", hdc, Which::ViewportOrg); }
DWORD WINAPI GetViewportExt(HDC hdc) { return get_point("GetViewportExt", hdc, Which::ViewportExt); }
DWORD WINAPI GetWindowOrg(HDC hdc) { return get_point("GetWindowOrg", hdc, Which::WindowOrg); }
DWORD WINAPI GetWindowExt(HDC hdc) { return get_point("GetWindowExt", hdc, Which::WindowExt); }

BOOL WINAPI DPtoLP(HDC hdc, LPPOINT pts, int count) { return convert_points("DPtoLP", hdc, pts, count, gdi::to_logical); }
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT pts, int count) { return convert_points("LPtoDP", hdc, pts, count, gdi::to_device); }
