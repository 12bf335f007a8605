// Which surface a window draws on: the one place that says it.
#include "surface_map.h"

#include "platform/display/display.h"

namespace user {

gdi::Surface* surface_for(const Window&)
{
    // One screen for all: a per-top-level surface map would answer here.
    return screen_surface();
}

gdi::Surface* screen_surface()
{
    display::Display* d = display::current();
    return d ? &d->screen() : nullptr;
}

}  // namespace user
