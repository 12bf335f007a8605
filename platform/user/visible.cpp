// Visible regions: a window's rectangle within its ancestors' client areas, minus the windows
// in front of it on the same surface.
#include "visible.h"

#include "surface_map.h"
#include "window.h"

namespace user {

namespace {

bool same_surface(const Window& a, const Window& b) { return surface_for(a) == surface_for(b); }

enum class OwnChildren : uint8_t { Shown, Clipped };

gdi::Region region_of(const Window& w, Area area, OwnChildren own_children)
{
    if (!is_visible(w))
        return {};
    gdi::Region rgn((area == Area::Client ? w.client_rect : w.window_rect).intersected(surface_area(w)));
    if (rgn.empty())
        return {};
    if (own_children == OwnChildren::Clipped)
        for (HWND h : w.children)
            if (Window* c = find_window(h); c && (c->style & WS_VISIBLE) && same_surface(*c, w))
                rgn.subtract(c->window_rect);
    for (const Window* cur = &w; !is_desktop(*cur) && !rgn.empty();) {
        const Window* p = parent_of(*cur);
        if (!p)
            break;
        if (!is_desktop(*p))
            rgn.intersect(p->client_rect);
        // Top-levels always hide one another; child windows only with WS_CLIPSIBLINGS, so a
        // group box does not hide the controls inside it.
        if (is_desktop(*p) || (cur->style & WS_CLIPSIBLINGS)) {
            for (HWND h : p->children) {
                if (h == cur->hwnd)
                    break;
                if (Window* s = find_window(h); s && (s->style & WS_VISIBLE) && same_surface(*s, *cur))
                    rgn.subtract(s->window_rect);
            }
        }
        cur = p;
    }
    return rgn;
}

}  // namespace

gdi::Region visible_region(const Window& w, Area area)
{
    return region_of(w, area, (w.style & WS_CLIPCHILDREN) ? OwnChildren::Clipped : OwnChildren::Shown);
}

gdi::Region footprint(const Window& w) { return region_of(w, Area::Window, OwnChildren::Shown); }

}  // namespace user
