// Making the saver's surface on an output (layer shell first), its configure and its buffers.
#include "saver_surface.h"

#include "platform/display/wayland/layer_shell.h"
#include <xdg-shell-client-protocol.h>

namespace display::wl {

namespace {

// Puts a surface over one output and shows that output's part of the screen on it. The constructor
// commits without a buffer, which makes the compositor send a configure; configure() then makes
// the buffers and shows the whole area for the first time. Until that has happened show() drops
// what it is given and returns false. Afterwards show() passes changed rectangles to m_buffers,
// and flush() hands over what is still pending there.
SaverSurface& of(void* d) { return *static_cast<SaverSurface*>(d); }

const zwlr_layer_surface_v1_listener kLayer = {
    .configure = [](void* d, zwlr_layer_surface_v1* l, uint32_t serial, uint32_t w, uint32_t h) {
        // The ack has to go out before the commit that answers it, and configure() may already
        // show a picture.
        zwlr_layer_surface_v1_ack_configure(l, serial);
        of(d).configure(serial, static_cast<int>(w), static_cast<int>(h));
    },
    .closed = [](void* d, zwlr_layer_surface_v1*) { of(d).closed_by_compositor(); },
};

const xdg_surface_listener kXdgSurface = {
    .configure = [](void* d, xdg_surface* s, uint32_t serial) {
        xdg_surface_ack_configure(s, serial);
        // This event carries no size. The toplevel's own configure comes before it and has left
        // one in m_toplevel_size, which configure() uses instead of these zeros.
        of(d).configure(serial, 0, 0);
    },
};

const xdg_toplevel_listener kToplevel = {
    .configure = [](void* d, xdg_toplevel*, int32_t w, int32_t h, wl_array*) { of(d).toplevel_size(w, h); },
    .close = [](void* d, xdg_toplevel*) { of(d).close_request(); },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

}  // namespace

SaverSurface::SaverSurface(Connection& c, const Output& output, const surface::Surface& screen, surface::Rect area,
                           int pixel)
    : m_connection(c), m_output(output), m_screen(screen), m_area(area), m_pixel(pixel), m_scale(output.scale)
{
    m_surface = wl_compositor_create_surface(c.compositor());
    wl_surface_set_buffer_scale(m_surface, m_scale);
    if (c.layer_shell()) {
        // Above every window and panel, over the whole output, with every key.
        m_layer = zwlr_layer_shell_v1_get_layer_surface(c.layer_shell(), m_surface, output.output,
                                                        ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "tessaring");
        zwlr_layer_surface_v1_add_listener(m_layer, &kLayer, this);
        zwlr_layer_surface_v1_set_anchor(m_layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                      ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                      ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // With -1 the surface is not pushed aside by the space panels reserve and reaches under
        // them to the output's edges.
        zwlr_layer_surface_v1_set_exclusive_zone(m_layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(m_layer,
                                                         ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    } else {
        m_xdg = xdg_wm_base_get_xdg_surface(c.wm_base(), m_surface);
        xdg_surface_add_listener(m_xdg, &kXdgSurface, this);
        m_toplevel = xdg_surface_get_toplevel(m_xdg);
        xdg_toplevel_add_listener(m_toplevel, &kToplevel, this);
        xdg_toplevel_set_title(m_toplevel, "Tessaring");
        xdg_toplevel_set_app_id(m_toplevel, "tessaring");
        xdg_toplevel_set_fullscreen(m_toplevel, output.output);
    }
    wl_surface_commit(m_surface);
}

SaverSurface::~SaverSurface()
{
    // Roles go before the wl_surface, and the toplevel before its xdg_surface; xdg-shell treats
    // the reverse order as a protocol error.
    if (m_layer)
        zwlr_layer_surface_v1_destroy(m_layer);
    if (m_toplevel)
        xdg_toplevel_destroy(m_toplevel);
    if (m_xdg)
        xdg_surface_destroy(m_xdg);
    if (m_surface)
        wl_surface_destroy(m_surface);
}

void SaverSurface::configure(uint32_t, int width, int height)
{
    if (m_toplevel) {
        width = m_toplevel_size.first;
        height = m_toplevel_size.second;
    }
    // A size left to us is the output's.
    const surface::Rect layout = m_output.layout();
    if (width <= 0 || height <= 0) {
        width = layout.width();
        height = layout.height();
    }
    m_configured = true;
    // A repeated configure of the same size costs nothing, unless there are no buffers yet; then
    // they are tried again.
    if (std::pair{width, height} == m_size && m_buffers.width())
        return;
    m_size = {width, height};
    // Sizes turn from logical to buffer pixels here, matching the buffer scale set in the
    // constructor: 1920x1080 at scale 2 needs a 3840x2160 buffer, and an m_pixel of 3 becomes 6.
    if (!m_buffers.make(m_connection.shm(), width * m_scale, height * m_scale, m_pixel * m_scale))
        return;
    show_all();
}

void SaverSurface::close_request()
{
    if (on_close_request)
        on_close_request();
}

void SaverSurface::set_area(surface::Rect area)
{
    // The buffers keep their size; only a configure changes that. Before the first configure
    // nothing is shown, and the new area is used when it comes.
    m_area = area;
    show_all();
}

void SaverSurface::show_all()
{
    const surface::Rect all = m_area;
    show(std::span(&all, 1));
}

bool SaverSurface::show(std::span<const surface::Rect> rects)
{
    if (!m_configured || !m_buffers.width())
        return false;
    // Clipped to the area, then moved to its origin: with m_area {1920, 0, 3840, 1080}, the
    // rectangle {1900, 10, 1930, 20} becomes {0, 10, 10, 20}. If nothing overlaps, nothing is
    // shown and the result is still true.
    std::vector<surface::Rect> local;
    for (const surface::Rect& r : rects)
        if (const surface::Rect part = r.intersected(m_area); !part.empty())
            local.push_back(part.offset(-m_area.left, -m_area.top));
    if (!local.empty())
        m_buffers.show(m_surface, m_screen, {m_area.left, m_area.top}, local);
    return true;
}

void SaverSurface::take_keyboard()
{
    if (!m_layer)
        return;
    // Interactivity is pending state, so it takes effect only with the commit. A toplevel has no
    // such request, hence the return above.
    zwlr_layer_surface_v1_set_keyboard_interactivity(m_layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    wl_surface_commit(m_surface);
}

void SaverSurface::flush()
{
    if (m_buffers.pending())
        m_buffers.show_pending(m_surface, m_screen, {m_area.left, m_area.top});
}

}  // namespace display::wl
