// Binding the globals, following the outputs, and the poll on the connection.
#include "connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/display/wayland/layer_shell.h"
#include <wlr-screencopy-unstable-v1-client-protocol.h>
#include <xdg-output-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

namespace display::wl {

namespace {

// Connects to the compositor, binds the globals it announces and keeps one Output per wl_output,
// through C listeners whose data pointer is cast back to the Connection or the Output. The output
// events only fill in fields; output_done then marks the Output complete and calls
// on_outputs_changed. open() has to succeed first, since its roundtrips bind what the getters hand
// out. From then on pump() is the regular wait and also runs the listeners. Once m_alive is false,
// pump() and roundtrip() return false without touching the connection.
Connection& self(void* data) { return *static_cast<Connection*>(data); }
Output& out(void* data) { return *static_cast<Output*>(data); }

const wl_registry_listener kRegistry = {
    .global = [](void* d, wl_registry* r, uint32_t name, const char* interface,
                 uint32_t version) { self(d).on_global(r, name, interface, version); },
    .global_remove = [](void* d, wl_registry*, uint32_t name) { self(d).on_global_remove(name); },
};

// The pong has to carry the ping's own serial; a compositor may treat a client that leaves pings
// unanswered as hung.
const xdg_wm_base_listener kWmBase = {
    .ping = [](void*, xdg_wm_base* b, uint32_t serial) { xdg_wm_base_pong(b, serial); },
};

const wl_output_listener kOutput = {
    .geometry = [](void* d, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*, const char*,
                   int32_t) { out(d).position = {x, y}; },
    .mode =
        [](void* d, wl_output*, uint32_t flags, int32_t w, int32_t h, int32_t) {
            // An output may list modes it is not using; without this test the last one listed
            // would become the size.
            if (flags & WL_OUTPUT_MODE_CURRENT) {
                out(d).mode_width = w;
                out(d).mode_height = h;
            }
        },
    .done =
        [](void* d, wl_output*) {
            if (out(d).done)   // a change; the first answer is the roundtrip after binding
                out(d).connection->output_done(out(d));
        },
    .scale = [](void* d, wl_output*, int32_t s) { out(d).scale = std::max(1, s); },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

// Bound at version 2 at most, where an xdg output still ends its changes with a done of its own.
// Together with wl_output's done, one change can call on_outputs_changed twice.
const zxdg_output_v1_listener kXdgOutput = {
    .logical_position = [](void* d, zxdg_output_v1*, int32_t x, int32_t y) { out(d).logical_position = {x, y}; },
    .logical_size = [](void* d, zxdg_output_v1*, int32_t w, int32_t h) { out(d).logical_size = {w, h}; },
    .done =
        [](void* d, zxdg_output_v1*) {
            if (out(d).done)
                out(d).connection->output_done(out(d));
        },
    .name = [](void*, zxdg_output_v1*, const char*) {},
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

}  // namespace

surface::Rect Output::layout() const
{
    // Without xdg-output the place is worked out from the mode: 3840x2160 at scale 2 and position
    // {1920, 0} gives {1920, 0, 3840, 1080}. The scale listener keeps scale at 1 or more, so the
    // division holds.
    const surface::Point at = logical_position.value_or(position);
    const auto [w, h] = logical_size.value_or(std::pair{mode_width / scale, mode_height / scale});
    return {at.x, at.y, at.x + w, at.y + h};
}

Connection::~Connection()
{
    // Null when open() was never called or could not connect, and then nothing was bound either.
    if (!m_display)
        return;
    for (auto& o : m_outputs) {
        if (o->xdg)
            zxdg_output_v1_destroy(o->xdg);
        wl_output_destroy(o->output);
    }
    if (m_xdg_outputs)
        zxdg_output_manager_v1_destroy(m_xdg_outputs);
    if (m_screencopy)
        zwlr_screencopy_manager_v1_destroy(m_screencopy);
    if (m_layer_shell)
        zwlr_layer_shell_v1_destroy(m_layer_shell);
    if (m_wm_base)
        xdg_wm_base_destroy(m_wm_base);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_compositor)
        wl_compositor_destroy(m_compositor);
    if (m_registry)
        wl_registry_destroy(m_registry);
    // Last, because the proxies destroyed above belong to this display.
    wl_display_disconnect(m_display);
}

// After a false return the object still holds what was bound so far, and the destructor releases
// it. After true, the outputs announced at the start are done: their syncs go out while the first
// roundtrip dispatches and are answered within the second.
bool Connection::open(std::string& why)
{
    m_display = wl_display_connect(nullptr);
    if (!m_display) {
        // Names the display that a null argument to wl_display_connect selects, for the message.
        const char* name = std::getenv("WAYLAND_DISPLAY");
        why = std::string("cannot connect to the Wayland display ") + (name && *name ? name : "wayland-0") + ": " +
              std::strerror(errno);
        return false;
    }
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &kRegistry, this);
    // The globals, then what the outputs bound among them say of themselves.
    if (!roundtrip() || !roundtrip()) {
        why = "the Wayland compositor closed the connection at the start";
        return false;
    }
    if (!m_compositor || !m_shm) {
        why = "the Wayland compositor offers no wl_compositor or wl_shm";
        return false;
    }
    // One of the two is enough: SaverSurface takes the layer shell where there is one and
    // xdg_wm_base otherwise.
    if (!m_layer_shell && !m_wm_base) {
        why = "the Wayland compositor offers neither zwlr_layer_shell_v1 nor xdg_wm_base";
        return false;
    }
    return true;
}

void Connection::on_global(wl_registry* r, uint32_t name, const char* interface, uint32_t version)
{
    // Binding above the announced version is a protocol error, and the cap keeps out events newer
    // than the listeners expect. With a cap of 4, an offer of 6 binds 4 and an offer of 3 binds 3.
    auto bind = [&](const wl_interface* i, uint32_t most) {
        return wl_registry_bind(r, name, i, std::min(version, most));
    };
    const std::string_view what = interface;
    if (what == wl_compositor_interface.name) {
        m_compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (what == wl_shm_interface.name) {
        m_shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (what == xdg_wm_base_interface.name) {
        m_wm_base = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
        xdg_wm_base_add_listener(m_wm_base, &kWmBase, nullptr);
    } else if (what == zwlr_layer_shell_v1_interface.name) {
        m_layer_shell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 3));
    } else if (what == zwlr_screencopy_manager_v1_interface.name) {
        m_screencopy = static_cast<zwlr_screencopy_manager_v1*>(bind(&zwlr_screencopy_manager_v1_interface, 3));
    } else if (what == zxdg_output_manager_v1_interface.name) {
        m_xdg_outputs = static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 2));
        // Globals come in no fixed order. Outputs announced before the manager get their xdg
        // output here, later ones in their own branch below.
        for (auto& o : m_outputs)
            watch_output(*o);
    } else if (what == wl_output_interface.name) {
        auto o = std::make_unique<Output>();
        o->connection = this;
        o->global = name;
        o->output = static_cast<wl_output*>(bind(&wl_output_interface, 4));
        // The listener keeps this address; it holds while m_outputs grows because the vector moves
        // only the unique_ptr, not the Output.
        wl_output_add_listener(o->output, &kOutput, o.get());
        watch_output(*o);
        m_outputs.push_back(std::move(o));
        // The next roundtrip's answer comes after the output's first events.
        wl_callback* sync = wl_display_sync(m_display);
        static const wl_callback_listener kSynced = {
            .done =
                [](void* d, wl_callback* cb, uint32_t) {
                    // This sets done for the first time, so it works for a version 1 wl_output
                    // too, which sends no done event. Until then the done listeners above stay
                    // quiet.
                    out(d).connection->output_done(out(d));
                    wl_callback_destroy(cb);
                },
        };
        wl_callback_add_listener(sync, &kSynced, m_outputs.back().get());
    } else if (what == wl_seat_interface.name) {
        // A seat announced while on_seat is empty is not bound and not offered again, so the
        // callback has to be set before open(). The bound seat is the callback's to release.
        if (on_seat)
            on_seat(name, static_cast<wl_seat*>(bind(&wl_seat_interface, 5)));
    }
}

void Connection::watch_output(Output& o)
{
    if (!m_xdg_outputs || o.xdg)
        return;
    o.xdg = zxdg_output_manager_v1_get_xdg_output(m_xdg_outputs, o.output);
    zxdg_output_v1_add_listener(o.xdg, &kXdgOutput, &o);
}

void Connection::output_done(Output& o)
{
    if (!o.output)
        return;   // removed before its first answer came
    o.done = true;
    if (on_outputs_changed)
        on_outputs_changed();
}

void Connection::on_global_remove(uint32_t name)
{
    // Clearing the entry instead of erasing it also keeps pointers from outputs(), and the
    // reference a SaverSurface holds, pointing at a live object.
    const auto it = std::find_if(m_outputs.begin(), m_outputs.end(), [&](auto& o) { return o->global == name; });
    if (it != m_outputs.end()) {
        // Kept, emptied: the pending answer of a fresh output may still point here.
        (*it)->done = false;
        if ((*it)->xdg)
            zxdg_output_v1_destroy((*it)->xdg);
        wl_output_destroy((*it)->output);
        (*it)->xdg = nullptr;
        (*it)->output = nullptr;
        (*it)->global = 0;
        if (on_outputs_changed)
            on_outputs_changed();
        return;
    }
    // Any name that is not an output's ends up here, not just seats, so the receiver has to ignore
    // names it does not know.
    if (on_seat_gone)
        on_seat_gone(name);
}

std::vector<const Output*> Connection::outputs() const
{
    std::vector<const Output*> all;
    for (const auto& o : m_outputs)
        if (o->done && o->output && o->layout().width() > 0 && o->layout().height() > 0)
            all.push_back(o.get());
    return all;
}

bool Connection::roundtrip()
{
    // This dispatches as well, so listeners and the callbacks they call can run before it returns.
    if (m_alive && wl_display_roundtrip(m_display) < 0)
        m_alive = false;
    return m_alive;
}

bool Connection::pump(int timeout_ms, int wake_fd)
{
    if (!m_alive)
        return false;
    // prepare_read refuses while events are still queued. They are handled first, or the poll
    // below could sleep on something that has already been read.
    while (wl_display_prepare_read(m_display) != 0)
        if (wl_display_dispatch_pending(m_display) < 0)
            return m_alive = false;
    // A full socket is flushed again once it drains; EAGAIN is no loss.
    if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
        // Each successful prepare_read has to be paired with a read or a cancel, which is why the
        // ways out below do one or the other.
        wl_display_cancel_read(m_display);
        return m_alive = false;
    }
    pollfd fds[2] = {{wl_display_get_fd(m_display), POLLIN, 0}, {wake_fd, POLLIN, 0}};
    // A timeout, a signal or wake_fd ends the wait too, and pump still returns true, so true does
    // not mean an event came. Nothing is read from wake_fd; the caller checks it.
    const int n = poll(fds, wake_fd >= 0 ? 2 : 1, timeout_ms);
    // Hangup and error go to the read as well, which then fails and reports the connection as
    // gone.
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
        if (wl_display_read_events(m_display) < 0)
            return m_alive = false;
    } else {
        wl_display_cancel_read(m_display);
    }
    // Reading only queues the events; this is where their listeners run.
    if (wl_display_dispatch_pending(m_display) < 0)
        return m_alive = false;
    return true;
}

}  // namespace display::wl
