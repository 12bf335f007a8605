// The Wayland display: the connection, the saver's surface on each output (the screen being the
// outputs' bounding box, as the X11 root is), the desktop read before they map, input from the
// seats, and a wait that sleeps on the connection and the stop signal.
#include "wayland_display.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>

#include "platform/display/desktop.h"
#include "platform/display/focus_loss.h"
#include "platform/display/run_status.h"
#include "platform/display/stop_signal.h"
#include "platform/display/wayland/connection.h"
#include "platform/display/wayland/saver_surface.h"
#include "platform/display/wayland/screencopy.h"
#include "platform/display/wayland/seats.h"
#include "platform/display/wayland/wayland_windows.h"
#include "platform/base/clock.h"

namespace display {

namespace {

// Runs a screen on Wayland in one of two modes: the saver, with a surface on each output, or the
// settings, whose windows WaylandWindows keeps. Connection and seat callbacks turn what the
// compositor sends into InputEvents in m_pending, or set a flag for later. wait() takes them out
// one at a time, and when there is nothing to do it sleeps in pump(), where those callbacks run.
// present() goes the other way and hands changed rectangles to the surfaces or windows. open()
// must succeed before the rest is used, since it starts the screen and picks the mode.
constexpr int kShowTimeoutMs = 5000;
// Limits the reading of the desktop separately; past it the saver starts from the built-in picture
// instead of failing.
constexpr int kDesktopTimeoutMs = 2000;

// Rounds down for negative a as well, where plain division rounds toward zero: -1 by 2 gives -1,
// not 0. b must be positive.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

class WaylandDisplay final : public ScreenDisplay {
public:
    // The base is built first and reads clock_seconds before o is moved from. m_pixel therefore
    // reads m_options, not o, and must stay declared after it.
    explicit WaylandDisplay(WaylandOptions o)
        : ScreenDisplay(std::make_unique<base::RealClock>(o.clock_seconds)), m_options(std::move(o)),
          m_pixel(std::max(1, m_options.scale.value_or(1)))
    {
    }
    ~WaylandDisplay() override;

    bool open(std::string& error);

    void present() override;
    WaitResult wait(std::optional<uint32_t> deadline_ms) override;
    std::optional<surface::Point> cursor_position() const override { return m_cursor; }
    // A Wayland client cannot put the pointer anywhere: the platform's idea of it moves alone.
    void warp_cursor(int x, int y) override { m_cursor = surface::Point{x, y}; }
    void set_cursor_visible(bool visible) override { m_seats.set_cursor_visible(visible); }

private:
    // The areas are in screen pixels from the bounds' top-left corner. They point at the
    // connection's outputs, so a layout is worked out afresh when needed and not kept.
    struct Layout {
        surface::Rect bounds;   // logical pixels
        std::vector<wl::OutputArea> areas;
    };
    Layout layout() const;
    bool open_saver(std::string& error);
    void open_windows();
    void follow_layout();
    void on_pointer(const wl::PointerEvent& p);
    void on_window_pointer(const wl::PointerEvent& p);
    void on_keyboard_focus(wl_surface* s);
    void on_key(const wl::KeyEvent& k);
    // Where a point of a surface is on the screen; none for a surface not ours.
    std::optional<surface::Point> to_screen(wl_surface* s, double x, double y) const;
    void push(InputEvent e);
    bool pump(std::optional<uint32_t> wake);

    WaylandOptions m_options;
    // Logical pixels to one screen pixel, at least 1 because coordinates are divided by it.
    int m_pixel;
    // Declared before the seats, surfaces and windows, so it is destroyed after them.
    wl::Connection m_connection;
    wl::Seats m_seats;
    // Stays empty in the settings, as m_windows stays null in the saver; the methods below tell
    // the modes apart by that.
    std::vector<std::unique_ptr<wl::SaverSurface>> m_surfaces;
    std::unique_ptr<wl::WaylandWindows> m_windows;   // the settings: no saver surfaces
    FocusLoss m_focus;
    // A held key repeats as the compositor says (a Wayland client does it itself).
    struct Repeat {
        InputEvent press;
        // On the clock's 32-bit milliseconds, which wrap; compare it by signed difference.
        uint32_t due;
        uint32_t every_ms;
    };
    std::optional<Repeat> m_repeat;
    // The callback just sets this and wait() does the work, so surfaces are not created or erased
    // in the middle of event dispatch.
    bool m_layout_changed = false;
    std::deque<InputEvent> m_pending;
    // None until the pointer is first seen or warp_cursor() sets a place.
    std::optional<surface::Point> m_cursor;
};

WaylandDisplay::~WaylandDisplay()
{
    // Cleared by hand, ahead of the members' own destruction, so that the flush still sends the
    // requests this makes.
    m_surfaces.clear();
    m_windows.reset();
    if (m_connection.display())
        wl_display_flush(m_connection.display());
}

// Moves the outputs so that their bounding box starts at 0,0, then scales down. With outputs at x
// -1920 to 0 and 0 to 1920 and m_pixel 2, the second is first moved to 1920 to 3840 and ends up at
// 960 to 1920.
WaylandDisplay::Layout WaylandDisplay::layout() const
{
    Layout l;
    for (const wl::Output* o : m_connection.outputs())
        l.bounds = l.bounds.united(o->layout());
    for (const wl::Output* o : m_connection.outputs()) {
        const surface::Rect r = o->layout().offset(-l.bounds.left, -l.bounds.top);
        l.areas.push_back({o, {floor_div(r.left, m_pixel), floor_div(r.top, m_pixel), floor_div(r.right, m_pixel),
                               floor_div(r.bottom, m_pixel)}});
    }
    return l;
}

// The callbacks are set before the connection opens, so that none it makes meanwhile is lost.
bool WaylandDisplay::open(std::string& error)
{
    m_connection.on_seat = [this](uint32_t global, wl_seat* seat) {
        m_seats.add(global, seat);
        // No surfaces exist yet while the connection opens, so this concerns seats that turn up
        // later.
        for (auto& s : m_surfaces)
            s->take_keyboard();
    };
    m_connection.on_seat_gone = [this](uint32_t global) { m_seats.remove(global); };
    m_connection.on_outputs_changed = [this] { m_layout_changed = true; };
    m_seats.on_pointer = [this](const wl::PointerEvent& p) { on_pointer(p); };
    m_seats.on_key = [this](const wl::KeyEvent& k) { on_key(k); };
    m_seats.on_keyboard_focus = [this](wl_surface* s) { on_keyboard_focus(s); };
    if (!m_connection.open(error))
        return false;
    if (m_options.saver)
        return open_saver(error);
    if (!m_connection.wm_base()) {
        error = "the Wayland compositor offers no xdg_wm_base for the settings' windows";
        return false;
    }
    open_windows();
    return true;
}

void WaylandDisplay::open_windows()
{
    // The screen is what GetDC(NULL) draws on and where dialogs are centred; the windows' places
    // on it are the platform's own, as no Wayland client learns where it is.
    const Layout l = layout();
    // The largest scale of the outputs serves for all windows.
    int scale = 1;
    for (const wl::OutputArea& a : l.areas)
        scale = std::max(scale, a.output->scale);
    // A size from the options wins; without outputs it is 640 x 480. Bounds of 3840 x 2160 at
    // m_pixel 2 give 1920 x 1080.
    const auto [w, h] = m_options.screen.value_or(
        l.areas.empty() ? std::pair{640, 480} : std::pair{l.bounds.width() / m_pixel, l.bounds.height() / m_pixel});
    m_windows = std::make_unique<wl::WaylandWindows>(m_connection, m_pixel, scale);
    m_windows->on_close_request = [this](WindowId id) {
        InputEvent e{InputEvent::Kind::CloseRequest};
        e.window = id;
        push(e);
    };
    m_windows->on_move_handed_over = [this](WindowId id) {
        // The compositor keeps the release of the press that started the move.
        InputEvent e{InputEvent::Kind::ButtonUp};
        e.window = id;
        const surface::Point at = m_cursor.value_or(surface::Point{});
        e.x = at.x;
        e.y = at.y;
        push(e);
    };
    // The picture is moved out of the options, which hold none afterwards.
    start_screen(std::clamp(w, 1, kMaxScreenSide), std::clamp(h, 1, kMaxScreenSide),
                 m_options.desktop ? picture_desktop(*std::exchange(m_options.desktop, std::nullopt))
                                   : builtin_desktop());
    use_windows(*m_windows);
}

// The order matters: read the desktop, start the screen with it, make the surfaces that refer to
// that screen, then wait until all of them are configured. A false return leaves the reason in
// error.
bool WaylandDisplay::open_saver(std::string& error)
{
    const Layout l = layout();
    if (l.areas.empty()) {
        error = "the Wayland compositor has no output to show the saver on";
        return false;
    }
    const int w = std::clamp(l.bounds.width() / m_pixel, 1, kMaxScreenSide);
    const int h = std::clamp(l.bounds.height() / m_pixel, 1, kMaxScreenSide);

    // The desktop is read before the saver's surfaces cover it.
    DesktopSource desktop;
    if (m_options.desktop) {
        desktop = picture_desktop(*std::exchange(m_options.desktop, std::nullopt));
    } else if (auto picture = wl::read_outputs(m_connection, l.areas, w, h, kDesktopTimeoutMs)) {
        desktop = picture_desktop(std::move(*picture));
    } else {
        // A lost connection also yields no picture, so it is told apart here before the fallback
        // is chosen.
        if (!m_connection.alive()) {
            error = "the Wayland compositor went away at the start";
            return false;
        }
        notice(std::string("cannot read the screen from this Wayland compositor (") +
               (m_connection.screencopy() ? "its wlr-screencopy gave no picture" : "it offers no wlr-screencopy") +
               "): the saver starts from the built-in desktop picture (--desktop FILE.png gives another)");
        desktop = builtin_desktop();
    }
    start_screen(w, h, std::move(desktop));
    screen().take_changes();   // each surface shows all of its part once it is configured
    for (const wl::OutputArea& a : l.areas) {
        m_surfaces.push_back(std::make_unique<wl::SaverSurface>(m_connection, *a.output, screen(), a.area, m_pixel));
        m_surfaces.back()->on_close_request = [this] { push({InputEvent::Kind::CloseRequest}); };
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kShowTimeoutMs);
    // Each pump gets just the time left, so many small events cannot stretch the wait past the
    // limit.
    while (!std::all_of(m_surfaces.begin(), m_surfaces.end(), [](auto& s) { return s->configured(); })) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "the Wayland compositor did not show the saver within " + std::to_string(kShowTimeoutMs / 1000) + " s";
            return false;
        }
        if (!m_connection.pump(static_cast<int>(left.count()))) {
            error = "the Wayland compositor went away at the start";
            return false;
        }
    }
    // Gets the compositor's answers to what was sent so far, so that early pointer events are in
    // m_pending before it is emptied.
    if (!m_connection.roundtrip()) {
        error = "the Wayland compositor went away at the start";
        return false;
    }
    // The pointer's doings before the saver was there are no input of the run's.
    m_pending.clear();
    m_layout_changed = false;
    if (m_seats.count() == 0)
        notice("the Wayland compositor offers no seat: the saver runs without keyboard or mouse (a signal ends it)");
    return true;
}

// Brings the saver's surfaces in line with the outputs: drops those closed or without an output,
// resizes the screen, then adds or moves the rest.
void WaylandDisplay::follow_layout()
{
    m_layout_changed = false;
    if (m_windows)
        return;   // the windows are where the compositor keeps them
    const Layout l = layout();
    std::erase_if(m_surfaces, [&](const std::unique_ptr<wl::SaverSurface>& s) {
        // Outputs are compared by address alone, so nothing of one that is gone is read.
        return s->closed() || std::none_of(l.areas.begin(), l.areas.end(),
                                           [&](const wl::OutputArea& a) { return a.output == &s->output(); });
    });
    if (l.areas.empty())
        return;   // until an output comes back
    const int w = std::clamp(l.bounds.width() / m_pixel, 1, kMaxScreenSide);
    const int h = std::clamp(l.bounds.height() / m_pixel, 1, kMaxScreenSide);
    // The screen gets its new size before surfaces are placed on it. The event is sent for a real
    // change of size, not when outputs merely swap places.
    if (w != screen().width() || h != screen().height()) {
        resize_screen(w, h);
        push({InputEvent::Kind::ScreenResized});
    }
    for (const wl::OutputArea& a : l.areas) {
        auto it = std::find_if(m_surfaces.begin(), m_surfaces.end(),
                               [&](auto& s) { return &s->output() == a.output; });
        if (it == m_surfaces.end()) {
            m_surfaces.push_back(std::make_unique<wl::SaverSurface>(m_connection, *a.output, screen(), a.area, m_pixel));
            m_surfaces.back()->on_close_request = [this] { push({InputEvent::Kind::CloseRequest}); };
        } else if ((*it)->area() != a.area) {
            (*it)->set_area(a.area);
        }
    }
}

// Id 0 is the screen itself, drawn on the saver's surfaces; other ids are windows.
void WaylandDisplay::present()
{
    present_changes([&](WindowId id, const surface::Surface&, const std::vector<surface::Rect>& rects) {
        // What a surface not yet configured drops, it shows whole once it is.
        if (id)
            return m_windows->present(id, rects);
        bool shown = false;
        // show() stands before the || so that it is called for each surface, even after one has
        // already shown something.
        for (auto& s : m_surfaces)
            shown = s->show(rects) || shown;
        return shown;
    });
}

// Scales a surface position down and adds the area's corner: x 301.7 at m_pixel 2 in an area
// starting at 960 gives 960 + 150 = 1110. Clamping keeps the result on the screen at its edges.
std::optional<surface::Point> WaylandDisplay::to_screen(wl_surface* surface, double x, double y) const
{
    for (const auto& s : m_surfaces)
        if (s->surface() == surface)
            return surface::Point{
                std::clamp(s->area().left + static_cast<int>(x) / m_pixel, 0, screen().width() - 1),
                std::clamp(s->area().top + static_cast<int>(y) / m_pixel, 0, screen().height() - 1)};
    return std::nullopt;
}

// Handles the saver's pointer; in the settings on_window_pointer() does it. An enter counts as a
// motion, so crossing from one output to another yields a move.
void WaylandDisplay::on_pointer(const wl::PointerEvent& p)
{
    using K = wl::PointerEvent::Kind;
    if (m_windows) {
        on_window_pointer(p);
        return;
    }
    if (p.kind == K::Leave)
        return;
    const std::optional<surface::Point> at = to_screen(p.surface, p.x, p.y);
    if (!at)
        return;
    if (p.kind == K::Enter || p.kind == K::Motion) {
        // The first place the pointer is known at is where it rests: no movement.
        const bool first = !m_cursor;
        // Motion within the same screen pixel is no move. After warp_cursor() there is a place to
        // compare with, so even the first enter can be one.
        const bool moved = !first && *m_cursor != *at;
        m_cursor = at;
        if (moved) {
            InputEvent e{InputEvent::Kind::MouseMove};
            e.x = at->x;
            e.y = at->y;
            push(e);
        }
        return;
    }
    InputEvent e{p.kind == K::ButtonDown ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp};
    e.button = p.button;
    // Button events bring no position, so the last known place is used. Here *at stands for the
    // surface's corner and is just a fallback.
    const surface::Point where = m_cursor.value_or(*at);
    e.x = where.x;
    e.y = where.y;
    push(e);
}

void WaylandDisplay::on_window_pointer(const wl::PointerEvent& p)
{
    using K = wl::PointerEvent::Kind;
    // Surfaces that belong to no window give 0 and are ignored.
    const WindowId id = m_windows->by_surface(p.surface);
    if (!id || p.kind == K::Leave)
        return;
    InputEvent e{InputEvent::Kind::MouseMove};
    e.window = id;
    if (p.kind == K::Enter || p.kind == K::Motion) {
        // Set before the event takes its place from m_cursor below, so a move reports the new
        // position.
        m_cursor = m_windows->to_screen(id, p.x, p.y);
    } else if (p.kind == K::ButtonDown) {
        e.kind = InputEvent::Kind::ButtonDown;
        if (p.button == Button::Left)
            m_windows->pressed(id, p.seat, p.serial);
    } else {
        e.kind = InputEvent::Kind::ButtonUp;
        m_windows->released();
    }
    e.button = p.button;
    const surface::Point at = m_cursor.value_or(surface::Point{});
    e.x = at.x;
    e.y = at.y;
    push(e);
}

void WaylandDisplay::on_keyboard_focus(wl_surface* s)
{
    // The release of a held key goes to whoever has the focus next, so its repeat must end here.
    m_repeat.reset();
    if (!m_windows)
        return;
    const WindowId id = s ? m_windows->by_surface(s) : 0;
    // The loss is only noted with its time, and wait() announces it once m_focus counts it as
    // gone. Focus passing between two of our windows is a leave and an enter, and came_back()
    // calls off the first.
    if (!id) {
        m_focus.left(clock().now_ms());
        return;
    }
    m_focus.came_back();
    InputEvent e{InputEvent::Kind::Activated};
    e.window = id;
    push(e);
}

// Queues the key and starts or ends its repeat. A new repeating key takes over from the one
// before, and releasing another key than the repeating one changes nothing.
void WaylandDisplay::on_key(const wl::KeyEvent& k)
{
    InputEvent e{k.down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    if (m_windows && k.surface)
        e.window = m_windows->by_surface(k.surface);
    e.vk = k.key.vk;
    e.ch = k.key.ch;
    push(e);
    // Taken back from the queue because push() has stamped its time there. Pressed at 5000 with
    // delay 600 and rate 25, it is due at 5600 and then each 40 ms. Rates above 1000 would give 0,
    // hence at least 1.
    if (k.down && k.key.repeats && k.rate_per_s > 0)
        m_repeat = Repeat{m_pending.back(), m_pending.back().time_ms + static_cast<uint32_t>(k.delay_ms),
                          static_cast<uint32_t>(std::max(1, 1000 / k.rate_per_s))};
    else if (!k.down && m_repeat && m_repeat->press.vk == e.vk)
        m_repeat.reset();
}

// Stamps the time of queuing, so a repeated press gets a new time each round.
void WaylandDisplay::push(InputEvent e)
{
    e.time_ms = clock().now_ms();
    m_pending.push_back(e);
}

// Sleeps until wake, or without limit if there is none, unless the connection or the stop signal
// ends it sooner. Then it flushes the surfaces and windows.
bool WaylandDisplay::pump(std::optional<uint32_t> wake)
{
    // The wake time may have passed while the round before it ran: then only a look, no sleep.
    const int timeout = wake ? std::max(0, static_cast<int>(static_cast<int32_t>(*wake - clock().now_ms()))) : -1;
    if (!m_connection.pump(timeout, stop_signal_fd()))
        return false;
    for (auto& s : m_surfaces)
        s->flush();
    if (m_windows)
        m_windows->flush();
    return true;
}

// Each round checks in a fixed order: an ended run, the stop signal, a lost connection, queued
// events, due repeats, lost focus and the deadline, and sleeps when none applies. Input already
// queued is thus delivered even when the deadline has passed.
WaitResult WaylandDisplay::wait(std::optional<uint32_t> deadline_ms)
{
    for (;;) {
        if (ended())
            return end_result();
        if (const int sig = stop_signal_received())
            return end_interrupted(sig);
        if (!m_connection.alive())
            return end_run(kStatusNoDisplay, "the Wayland compositor went away");
        // Done before the queue is looked at, as it may add a ScreenResized event.
        if (m_layout_changed)
            follow_layout();
        if (!m_pending.empty()) {
            WaitResult r;
            r.kind = WaitResult::Kind::Event;
            r.event = m_pending.front();
            m_pending.pop_front();
            return r;
        }
        const uint32_t now = clock().now_ms();
        if (m_repeat && static_cast<int32_t>(now - m_repeat->due) >= 0) {
            m_repeat->due += m_repeat->every_ms;
            // Due at 1000, each 40 ms, woken at 1100: 1040 has passed as well, so the next is due
            // at 1140 and one press is queued.
            if (static_cast<int32_t>(now - m_repeat->due) >= 0)
                m_repeat->due = now + m_repeat->every_ms;   // a late wake-up types once, not a burst
            push(m_repeat->press);
            continue;
        }
        if (m_focus.gone(now)) {
            push({InputEvent::Kind::Activated});   // of none: another program has the keyboard
            continue;
        }
        const WaitTarget target = within_bound(deadline_ms, m_options.stop_at);
        if (std::optional<WaitResult> r = reached(target, now))
            return *r;
        // Wakes for the deadline, a pending focus loss or the next repeat. The result is not
        // needed: the next round asks alive() itself.
        pump(earliest(target.at, {m_focus.due(), m_repeat ? std::optional(m_repeat->due) : std::nullopt}));
    }
}

}  // namespace

// True if the variable is set and not empty; no connection is tried.
bool wayland_desktop_named()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name && *name;
}

base::Result<std::unique_ptr<ScreenDisplay>> make_wayland_display(WaylandOptions options)
{
    // On the heap from the start, because the callbacks set in open() hold this object's address.
    // If open() fails, its destructor releases what was already made.
    auto d = std::make_unique<WaylandDisplay>(std::move(options));
    if (std::string error; !d->open(error))
        return base::Error{std::move(error), kStatusNoDisplay};
    return std::unique_ptr<ScreenDisplay>(std::move(d));
}

}  // namespace display
