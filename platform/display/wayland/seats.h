// The compositor's seats as they come and go: each one's pointer and keyboard, their events
// handed on with the surface they concern, and the cursor hidden where the platform hides it.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/wayland/xkb_keys.h"

namespace display::wl {

struct PointerEvent {
    enum class Kind : uint8_t { Enter, Leave, Motion, ButtonDown, ButtonUp };
    Kind kind = Kind::Motion;
    wl_surface* surface = nullptr;   // the one the pointer is in (Leave: the one it left)
    double x = 0, y = 0;             // in the surface's own coordinates
    Button button = Button::Left;
    uint32_t serial = 0;
    wl_seat* seat = nullptr;
};

struct KeyEvent {
    bool down = false;
    XkbKeys::Key key;
    wl_surface* surface = nullptr;   // the one with the keyboard focus
    // How a held key repeats on this seat: after delay_ms, rate_per_s times a second (0: not).
    int delay_ms = 600;
    int rate_per_s = 25;
};

class Seats {
public:
    Seats();
    ~Seats();

    void add(uint32_t global, wl_seat* seat);
    void remove(uint32_t global);
    size_t count() const { return m_seats.size(); }

    std::function<void(const PointerEvent&)> on_pointer;
    std::function<void(const KeyEvent&)> on_key;
    // The keyboard focus came to a surface (or left it: nullptr).
    std::function<void(wl_surface*)> on_keyboard_focus;

    // An arrow where the platform shows the cursor is the compositor's own (the one it last
    // showed); hidden means no cursor image over our surfaces.
    void set_cursor_visible(bool visible);

    struct Seat;   // public for the C listeners

private:
    std::vector<std::unique_ptr<Seat>> m_seats;
    bool m_cursor_visible = true;
};

}  // namespace display::wl
