// Desktop windows on a Wayland compositor: each top-level window of the platform an xdg_toplevel
// of its own at a fixed size (so a tiling compositor floats it), kept above its owner, with the
// frame the platform draws; a menu an xdg_popup beside its owner. No server-side decorations.
#pragma once

#include <wayland-client.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/display/wayland/connection.h"
#include "platform/display/window_set.h"

namespace display::wl {

class WaylandWindows final : public WindowSet {
public:
    // Each screen pixel as pixel x pixel logical pixels, drawn at the outputs' largest scale.
    WaylandWindows(Connection& c, int pixel, int scale);
    ~WaylandWindows() override;
    WaylandWindows(const WaylandWindows&) = delete;
    WaylandWindows& operator=(const WaylandWindows&) = delete;

    WindowId create(const surface::Rect& rect, const std::string& title, WindowId owner, Kind kind) override;
    void destroy(WindowId id) override;
    void show(WindowId id, bool shown) override;
    void place(WindowId id, const surface::Rect& rect) override;
    void set_title(WindowId id, const std::string& title) override;

    bool present(WindowId id, std::span<const surface::Rect> rects);   // false: dropped
    // All of it, once configured (the listener's) or at a new size.
    void show_all(WindowId id);
    // What waited for a buffer the compositor held.
    void flush();

    // The window a surface shows; 0 for none of ours.
    WindowId by_surface(wl_surface* s) const;
    // A point of a window's surface on the screen.
    surface::Point to_screen(WindowId id, double x, double y) const;
    // A button went down in the window (seat and serial name the press): a move of the window
    // the platform starts before it goes up is handed to the compositor.
    void pressed(WindowId id, wl_seat* seat, uint32_t serial);
    void released() { m_press.reset(); }

    // The compositor asks to close the window.
    std::function<void(WindowId)> on_close_request;
    // The compositor took over a move: the press that started it ends here.
    std::function<void(WindowId)> on_move_handed_over;

    struct Native;   // public for the C listeners

private:
    Native* native(WindowId id);
    void map(WindowId id, Native& n);
    void unmap(Native& n);
    void size_toplevel(Native& n, const surface::Rect& rect);

    Connection& m_connection;
    int m_pixel;
    int m_scale;
    std::map<WindowId, std::unique_ptr<Native>> m_native;
    struct Press {
        WindowId window;
        wl_seat* seat;
        uint32_t serial;
    };
    std::optional<Press> m_press;
};

}  // namespace display::wl
