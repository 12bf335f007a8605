// The connection to the compositor: its globals (bound as they come and forgotten as they go),
// the outputs with their place in the layout, and one wait on the connection and a stop pipe.
#pragma once

#include <wayland-client.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface/surface.h"

struct xdg_wm_base;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;

namespace display::wl {

class Connection;

struct Output {
    Connection* connection = nullptr;
    uint32_t global = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    int scale = 1;
    // From wl_output; the layout's own (logical) place comes from xdg-output where offered.
    surface::Point position;
    int mode_width = 0, mode_height = 0;
    std::optional<surface::Point> logical_position;
    std::optional<std::pair<int, int>> logical_size;
    bool done = false;

    // Where it lies in the compositor's layout, in logical pixels.
    surface::Rect layout() const;
};

class Connection {
public:
    ~Connection();

    // false with why set when there is no compositor to talk to.
    bool open(std::string& why);

    wl_display* display() const { return m_display; }
    wl_compositor* compositor() const { return m_compositor; }
    wl_shm* shm() const { return m_shm; }
    xdg_wm_base* wm_base() const { return m_wm_base; }
    zwlr_layer_shell_v1* layer_shell() const { return m_layer_shell; }
    zwlr_screencopy_manager_v1* screencopy() const { return m_screencopy; }
    // Outputs that have told all about themselves.
    std::vector<const Output*> outputs() const;

    // Told of each seat the compositor offers, and of each seat it takes away (by its global).
    std::function<void(uint32_t global, wl_seat* seat)> on_seat;
    std::function<void(uint32_t global)> on_seat_gone;
    // An output came, went or changed its place.
    std::function<void()> on_outputs_changed;

    // Sends what is queued, then handles what arrived, sleeping up to timeout_ms (-1: no bound)
    // for it or until wake_fd is readable. false: the compositor is gone.
    bool pump(int timeout_ms, int wake_fd = -1);
    // Until every request so far has been answered; false: the compositor is gone.
    bool roundtrip();
    bool alive() const { return m_alive; }

    // Registry events, public for the C listeners.
    void on_global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void on_global_remove(uint32_t name);
    // The output told all about itself (again, after a change).
    void output_done(Output& o);

private:
    void watch_output(Output& o);

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    wl_shm* m_shm = nullptr;
    xdg_wm_base* m_wm_base = nullptr;
    zxdg_output_manager_v1* m_xdg_outputs = nullptr;
    zwlr_layer_shell_v1* m_layer_shell = nullptr;
    zwlr_screencopy_manager_v1* m_screencopy = nullptr;
    std::vector<std::unique_ptr<Output>> m_outputs;
    bool m_alive = true;
};

}  // namespace display::wl
