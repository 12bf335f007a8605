// Exposure: what a change of geometry, visibility or z-order uncovers is painted again. The
// window's surface is the frame of reference: a top-level on a surface of its own that moves
// takes its pixels along and uncovers nothing.
#include "expose.h"

#include "desktop_windows.h"
#include "input.h"
#include "paint.h"
#include "surface_map.h"
#include "visible.h"
#include "window.h"
#include "window_dc.h"

namespace user {

namespace {

gdi::Region on_surface(gdi::Region screen_area, const Window& w)
{
    const gdi::Point at = surface_origin(w);
    screen_area.offset(-at.x, -at.y);
    return screen_area;
}

gdi::Rect rect_on_surface(const Window& w)
{
    const gdi::Point at = surface_origin(w);
    return w.window_rect.offset(-at.x, -at.y);
}

}  // namespace

ExposeGuard::ExposeGuard(Window& w)
    : m_hwnd(w.hwnd), m_surface(surface_for(w)), m_origin(surface_origin(w)), m_before(on_surface(footprint(w), w)),
      m_rect(rect_on_surface(w))
{
}

ExposeGuard::~ExposeGuard()
{
    Window* w = find_window(m_hwnd);
    keep_desktop_in_step();
    const bool same_surface = w && surface_for(*w) == m_surface;
    const gdi::Region after = same_surface ? on_surface(footprint(*w), *w) : gdi::Region{};
    const bool own_surface = m_surface != screen_surface();
    const bool kept_pixels = same_surface && own_surface && rect_on_surface(*w) == m_rect;
    const bool moved = m_moved && !kept_pixels;
    if (m_moved || !(after == m_before))
        note_layout_change();
    // Gone with a surface of its own: nothing is left to paint there.
    if (m_suppressed || (!w && own_surface)) {
        refresh_dcs();
        return;
    }
    // What the window no longer covers shows the windows below; what it newly shows is its own.
    gdi::Region exposed = m_before;
    exposed.subtract(after);
    if (w && (moved || !same_surface)) {
        invalidate_all(*w);
    } else {
        gdi::Region fresh = after;
        fresh.subtract(m_before);
        exposed.add(fresh);
    }
    // Back in screen coordinates, where the windows on that surface are now.
    const gdi::Point at = same_surface ? surface_origin(*w) : m_origin;
    exposed.offset(at.x, at.y);
    invalidate_screen(exposed, m_surface);
    refresh_dcs();
}

}  // namespace user
