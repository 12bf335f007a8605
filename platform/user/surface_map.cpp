// Which surface a window draws on: the one place that says it.
#include "surface_map.h"

#include "platform/display/display.h"
#include "window.h"

namespace user {

namespace {

// The top-level's own surface, if the display gave it one.
gdi::Surface* own_surface(const Window& top)
{
    display::DesktopWindows* windows = top.desktop_window ? desktop_windows() : nullptr;
    return windows ? windows->surface(top.desktop_window) : nullptr;
}

}  // namespace

gdi::Surface* surface_for(const Window& w)
{
    gdi::Surface* own = own_surface(top_level_of(w));
    return own ? own : screen_surface();
}

gdi::Point surface_origin(const Window& w)
{
    const Window& top = top_level_of(w);
    if (own_surface(top))
        return {top.window_rect.left, top.window_rect.top};
    return {};
}

gdi::Rect surface_area(const Window& w)
{
    const gdi::Surface* s = surface_for(w);
    if (!s)
        return {};
    const gdi::Point at = surface_origin(w);
    return s->bounds().offset(at.x, at.y);
}

gdi::Surface* screen_surface()
{
    display::Display* d = display::current();
    return d ? &d->screen() : nullptr;
}

display::DesktopWindows* desktop_windows()
{
    display::Display* d = display::current();
    return d ? d->windows() : nullptr;
}

}  // namespace user
