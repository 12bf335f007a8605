// The saver on one output: an overlay layer-shell surface with the keyboard to itself, or where
// the compositor has no layer shell a full-screen toplevel; it shows its output's part of the
// screen, each screen pixel as a square of the output's pixels.
#pragma once

#include <functional>
#include <span>

#include "platform/display/wayland/connection.h"
#include "platform/display/wayland/shm_buffers.h"
#include "platform/surface/surface.h"

struct zwlr_layer_surface_v1;
struct xdg_surface;
struct xdg_toplevel;

namespace display::wl {

class SaverSurface {
public:
    // area: the output's part of the screen; pixel: logical pixels per screen pixel.
    SaverSurface(Connection& c, const Output& output, const surface::Surface& screen, surface::Rect area, int pixel);
    ~SaverSurface();
    SaverSurface(const SaverSurface&) = delete;
    SaverSurface& operator=(const SaverSurface&) = delete;

    const Output& output() const { return m_output; }
    wl_surface* surface() const { return m_surface; }
    const surface::Rect& area() const { return m_area; }
    int pixel() const { return m_pixel; }
    bool configured() const { return m_configured; }
    // The compositor took it away (its output went, for one).
    bool closed() const { return m_closed; }

    // A new part of the screen (a new layout): all of it is shown again.
    void set_area(surface::Rect area);
    // Rectangles of the screen that changed.
    bool show(std::span<const surface::Rect> rects);   // false: not configured yet, dropped
    // What waited for a buffer the compositor held.
    void flush();
    // Asks again for every key: a compositor gives a seat that came after the surface mapped
    // its keyboard once the layer surface asks anew.
    void take_keyboard();

    // The compositor asks the toplevel to close (a window manager's close).
    std::function<void()> on_close_request;

    // Listener events.
    void configure(uint32_t serial, int width, int height);
    void close_request();
    void closed_by_compositor() { m_closed = true; }
    void toplevel_size(int width, int height) { m_toplevel_size = {width, height}; }

private:
    void show_all();

    Connection& m_connection;
    const Output& m_output;
    const surface::Surface& m_screen;
    surface::Rect m_area;
    int m_pixel;
    int m_scale = 1;
    wl_surface* m_surface = nullptr;
    zwlr_layer_surface_v1* m_layer = nullptr;
    xdg_surface* m_xdg = nullptr;
    xdg_toplevel* m_toplevel = nullptr;
    std::pair<int, int> m_toplevel_size{0, 0};
    std::pair<int, int> m_size{0, 0};   // logical, as configured
    bool m_configured = false;
    bool m_closed = false;
    ShmBuffers m_buffers;
};

}  // namespace display::wl
