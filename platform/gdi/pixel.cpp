// Single pixels: SetPixel and GetPixel.
#include <optional>

#include "device.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

namespace {

constexpr COLORREF kInvalid = 0xFFFFFFFF;   // outside the clip, or a bad DC

// The surface point of logical (x, y) when the DC may touch it.
std::optional<gdi::Point> reachable(const gdi::Dc* dc, int x, int y)
{
    if (!dc || !dc->surface)
        return std::nullopt;
    const gdi::Point p = gdi::to_surface(*dc, x, y);
    if (!dc->clip.contains(p.x, p.y))
        return std::nullopt;
    return p;
}

}  // namespace

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    kernel::ApiCall call("SetPixel", kernel::Hnd{hdc}, x, y, kernel::Hex{colour});
    gdi::Dc* dc = gdi::find_dc(hdc);
    const std::optional<gdi::Point> p = reachable(dc, x, y);
    if (call.fail() || !p)
        return call.ret(kInvalid);
    dc->surface->set_pixel(p->x, p->y, gdi::xrgb_from_colorref(colour));
    dc->surface->mark_changed({p->x, p->y, p->x + 1, p->y + 1});
    return call.ret(colour & 0xFFFFFF);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
{
    kernel::ApiCall call("GetPixel", kernel::Hnd{hdc}, x, y);
    gdi::Dc* dc = gdi::find_dc(hdc);
    const std::optional<gdi::Point> p = reachable(dc, x, y);
    if (call.fail() || !p)
        return call.ret(kInvalid);
    return call.ret(gdi::colorref_from_xrgb(dc->surface->pixel(p->x, p->y)));
}
