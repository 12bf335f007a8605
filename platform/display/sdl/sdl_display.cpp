// SDL2 backend: the window for each run mode, the first frame, events as input, and a wait that
// sleeps until the next event, the deadline or a stop signal.
#include "sdl_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <deque>
#include <poll.h>

#include "platform/display/keys.h"
#include "platform/display/run_status.h"
#include "platform/display/sdl/sdl_keys.h"
#include "platform/display/sdl/sdl_video.h"
#include "platform/display/sdl/stop_wake.h"
#include "platform/display/sdl/surface_presenter.h"
#include "platform/display/sdl/x11_presenter.h"
#include "platform/display/sdl/x11_session.h"
#include "platform/display/stop_signal.h"
#include "platform/kernel/cp1252.h"

namespace display {

namespace {

constexpr int kMaxScreen = 8192;   // the module's coordinates are 16-bit
constexpr int kShowTimeoutMs = 5000;
// The saver's hold on the keyboard and the top of the stack is taken back at most this often,
// so a program that wants the same cannot make us spin.
constexpr uint32_t kHoldSpacingMs = 100;

Button button_from_sdl(uint8_t b)
{
    return b == SDL_BUTTON_RIGHT ? Button::Right : b == SDL_BUTTON_MIDDLE ? Button::Middle : Button::Left;
}

SDL_Rect union_of_displays()
{
    SDL_Rect all{0, 0, 0, 0};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0)
            SDL_UnionRect(&all, &b, &all);
    }
    if (SDL_RectEmpty(&all))
        all = {0, 0, 640, 480};
    return all;
}

class SdlDisplayImpl final : public SdlDisplay {
public:
    explicit SdlDisplayImpl(SdlOptions o)
        : SdlDisplay(std::make_unique<kernel::RealClock>(o.clock_seconds)), m_options(std::move(o))
    {
    }
    ~SdlDisplayImpl() override;

    bool open(OpenError& error);

    void present() override;
    WaitResult wait(std::optional<uint32_t> deadline_ms) override;
    std::optional<surface::Point> cursor_position() const override { return m_cursor; }
    void warp_cursor(int x, int y) override;
    void set_cursor_visible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

private:
    enum class Mode { Saver, Window, Foreign };

    bool make_window(OpenError& error);
    DesktopSource desktop_source();
    void show_window();
    void translate(const SDL_Event& ev);
    void on_system_event(const SDL_SysWMmsg& msg);
    void on_resized(int window_width, int window_height);
    void push(InputEvent e);
    surface::Point to_screen(int x, int y) const;
    void keep_hold(uint32_t now);
    void sleep_until(std::optional<uint32_t> wake);
    void show_everything();

    SdlOptions m_options;
    Mode m_mode = Mode::Window;
    bool m_video = false;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<x11::Session> m_x11;
    std::unique_ptr<Presenter> m_presenter;
    std::unique_ptr<StopWake> m_stop_wake;
    uint32_t m_wake_event = 0;
    int m_scale = 1;
    std::pair<int, int> m_window_size{0, 0};
    std::deque<InputEvent> m_pending;
    surface::Point m_cursor;
    bool m_shown = false;
    bool m_holds_screen = false;           // the saver: keyboard grabbed, window on top
    std::optional<uint32_t> m_hold_due;    // when to take the hold back
    std::optional<uint32_t> m_last_hold;
};

SdlDisplayImpl::~SdlDisplayImpl()
{
    m_stop_wake.reset();
    m_presenter.reset();
    m_x11.reset();
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_video)
        stop_sdl_video();
}

bool SdlDisplayImpl::make_window(OpenError& error)
{
    const bool x11 = SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    if (m_mode == Mode::Foreign) {
        if (!x11) {
            error = {"a window to draw into (--window-id, --root, $XSCREENSAVER_WINDOW) needs an X display", kStatusBadUsage};
            return false;
        }
        // Asked before SDL sees it: SDL meets a bad id with a raw X error and the end of the process.
        std::string why;
        const std::optional<x11::XId> id = x11::probe_window(m_options.window_id.value_or(0), why);
        if (!id) {
            error = {why, kStatusBadUsage};
            return false;
        }
        m_window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(*id)));
    } else if (m_mode == Mode::Saver) {
        // One screen over every monitor: the X root spans them all, and the module's saver is
        // one window of the screen's size, as on Windows.
        const auto given = m_options.screen;
        const SDL_Rect all = given ? SDL_Rect{0, 0, given->first, given->second} : union_of_displays();
        SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
        // On X11 the window manager is kept out of it (override-redirect): it cannot move the
        // window, decorate it or close it, and nothing waits for it. Elsewhere, full screen,
        // unless a screen size was given.
        m_window = SDL_CreateWindow("Tessaring", all.x, all.y, all.w, all.h,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS |
                                        (x11 || given ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP));
        SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "0");
    } else {
        const auto [w, h] = m_options.screen.value_or(std::pair{640, 480});
        m_window = SDL_CreateWindow("Tessaring", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_HIDDEN);
    }
    if (!m_window) {
        error = {std::string("SDL cannot make the window: ") + SDL_GetError(), kStatusNoDisplay};
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (x11 && SDL_GetWindowWMInfo(m_window, &info) && info.subsystem == SDL_SYSWM_X11)
        m_x11 = std::make_unique<x11::Session>(info.info.x11.display, info.info.x11.window);
    if (m_x11) {
        m_window_size = m_x11->window_size();
        if (m_mode == Mode::Saver && !m_options.screen && m_window_size != m_x11->root_size()) {
            // The root may be larger than the monitors SDL counted: cover it whole.
            m_window_size = m_x11->root_size();
            SDL_SetWindowSize(m_window, m_window_size.first, m_window_size.second);
        }
    } else {
        SDL_GetWindowSize(m_window, &m_window_size.first, &m_window_size.second);
    }
    return true;
}

DesktopSource SdlDisplayImpl::desktop_source()
{
    if (m_options.desktop)
        return picture_desktop(*std::exchange(m_options.desktop, std::nullopt));   // kept once
    if (m_mode == Mode::Window)
        return builtin_desktop();
    if (m_x11 && !m_x11->xwayland()) {
        // Under a daemon the root reads black by now; its window carries the picture it took.
        std::optional<x11::XId> picture;
        if (m_mode == Mode::Foreign)
            picture = m_x11->screenshot_of(m_x11->window());
        if (!picture)
            picture = m_x11->keep_copy(m_mode == Mode::Foreign ? m_x11->window() : m_x11->root());
        if (picture) {
            x11::Session* session = m_x11.get();
            const x11::XId drawable = *picture;
            const int scale = m_scale;
            return [session, drawable, scale](surface::Surface& into) {
                if (!session->read(drawable, scale, into))
                    draw_desktop(into);
            };
        }
    }
    notice(std::string("cannot read the screen on this desktop (") + SDL_GetCurrentVideoDriver() +
           "): the saver starts from the built-in desktop picture (--desktop FILE.png gives another)");
    return builtin_desktop();
}

void SdlDisplayImpl::show_window()
{
    if (m_mode == Mode::Foreign) {
        // The daemon owns the window: we only hear when it changes size or needs painting.
        if (m_x11)
            m_x11->listen(m_x11->window(), StructureNotifyMask | ExposureMask);
        return;
    }
    if (m_x11 && m_mode == Mode::Saver) {
        m_x11->listen(m_x11->window(), VisibilityChangeMask);
        m_x11->show_what_is_under();
    }
    if (m_x11)
        m_shown = m_x11->show(kShowTimeoutMs);
    else
        SDL_ShowWindow(m_window);
    if (m_mode != Mode::Saver)
        return;
    // SDL itself grabs and lets go of the keyboard as its window gains and loses the focus and
    // the pointer; told that this window holds the keyboard, it keeps the grab while focused.
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetWindowKeyboardGrab(m_window, SDL_TRUE);
    if (!m_x11)
        SDL_SetWindowAlwaysOnTop(m_window, SDL_TRUE);
    m_holds_screen = m_x11 != nullptr;
}

bool SdlDisplayImpl::open(OpenError& error)
{
    m_mode = m_options.window_id || m_options.root_window ? Mode::Foreign : m_options.saver ? Mode::Saver : Mode::Window;
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    std::string why;
    if (!start_sdl_video(why)) {
        error = {why, kStatusNoDisplay};
        return false;
    }
    m_video = true;
    if (!make_window(error))
        return false;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);

    if (m_options.scale)
        m_scale = *m_options.scale;
    else if (m_x11)
        m_scale = scale_for_dpi(m_x11->dpi());
    else if (float ddpi = 0; SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0)
        m_scale = scale_for_dpi(static_cast<int>(ddpi + 0.5f));
    // A screen of a given size gets a window of its size times the scale; otherwise the window's
    // size gives the screen's.
    if (m_mode != Mode::Foreign && (m_mode == Mode::Window || m_options.screen) && m_scale > 1) {
        m_window_size = {m_window_size.first * m_scale, m_window_size.second * m_scale};
        SDL_SetWindowSize(m_window, m_window_size.first, m_window_size.second);
        if (m_mode == Mode::Window)
            SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    const int w = std::clamp(m_window_size.first / m_scale, 1, kMaxScreen);
    const int h = std::clamp(m_window_size.second / m_scale, 1, kMaxScreen);

    // The desktop is taken (on the server) before the window covers it, and read into the
    // screen once the window shows it: the first frame is on the screen at the window's mapping.
    DesktopSource desktop = desktop_source();
    show_window();
    if (m_x11 && m_mode != Mode::Foreign && !m_shown) {
        error = {"the window did not appear on the X display within " + std::to_string(kShowTimeoutMs / 1000) +
                     " s (a window manager that does not map it?)",
                 kStatusNoDisplay};
        return false;
    }
    // The pointer's doings before the window was in place are no input of the run's; a close
    // asked for meanwhile is.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    start_screen(w, h, std::move(desktop));
    if (m_x11 && m_x11->takes_screen_pixels())
        m_presenter = make_x11_presenter(*m_x11, m_scale);
    else
        m_presenter = make_surface_presenter(m_window, m_scale);
    present();
    if (m_x11) {
        const surface::Point p = m_x11->pointer();
        m_cursor = to_screen(p.x, p.y);
    } else {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        m_cursor = to_screen(x, y);
    }
    if (m_mode != Mode::Foreign)
        SDL_StartTextInput();
    if (m_holds_screen)
        keep_hold(clock().now_ms());
    m_wake_event = SDL_RegisterEvents(1);
    if (!m_x11 && m_wake_event != static_cast<uint32_t>(-1))
        m_stop_wake = std::make_unique<StopWake>(m_wake_event);
    return true;
}

void SdlDisplayImpl::present()
{
    if (!screen().has_changes())
        return;
    const std::vector<surface::Rect> rects = take_presentable();
    m_presenter->show(screen(), rects);
}

void SdlDisplayImpl::show_everything()
{
    const surface::Rect all = screen().bounds();
    m_presenter->show(screen(), std::span(&all, 1));
}

surface::Point SdlDisplayImpl::to_screen(int x, int y) const
{
    // Window coordinates are screen coordinates: the saver's window lies at the root's origin,
    // a settings or foreign window is the whole screen.
    return {std::clamp(x / m_scale, 0, screen().width() - 1), std::clamp(y / m_scale, 0, screen().height() - 1)};
}

void SdlDisplayImpl::warp_cursor(int x, int y)
{
    m_cursor = {x, y};
    SDL_WarpMouseInWindow(m_window, x * m_scale + m_scale / 2, y * m_scale + m_scale / 2);
}

void SdlDisplayImpl::push(InputEvent e)
{
    e.time_ms = clock().now_ms();
    m_pending.push_back(e);
}

void SdlDisplayImpl::on_resized(int window_width, int window_height)
{
    m_window_size = {window_width, window_height};
    const int w = std::clamp(window_width / m_scale, 1, kMaxScreen);
    const int h = std::clamp(window_height / m_scale, 1, kMaxScreen);
    if (w == screen().width() && h == screen().height())
        return;
    resize_screen(w, h);
    show_everything();
    InputEvent e;
    e.kind = InputEvent::Kind::ScreenResized;
    push(e);
}

void SdlDisplayImpl::keep_hold(uint32_t now)
{
    if (m_last_hold && now - *m_last_hold < kHoldSpacingMs) {
        m_hold_due = *m_last_hold + kHoldSpacingMs;
        return;
    }
    m_last_hold = now;
    m_x11->raise();
    m_x11->take_focus();
    // Another program holding the keyboard (a menu open) lets go soon: try again then.
    m_hold_due = m_x11->grab_keyboard() ? std::nullopt : std::optional<uint32_t>(now + kHoldSpacingMs);
}

void SdlDisplayImpl::on_system_event(const SDL_SysWMmsg& msg)
{
    if (msg.subsystem != SDL_SYSWM_X11 || !m_x11)
        return;
    const XEvent& x = msg.msg.x11.event;
    const bool covered = x.type == VisibilityNotify && x.xvisibility.state != VisibilityUnobscured;
    // A focus that went elsewhere, not the passing ones a grab makes.
    const bool left = x.type == FocusOut && x.xfocus.mode != NotifyGrab && x.xfocus.mode != NotifyUngrab;
    if (m_holds_screen && (covered || left) && x.xany.window == m_x11->window())
        keep_hold(clock().now_ms());
    else if (x.type == ConfigureNotify && x.xconfigure.window == m_x11->window() && m_mode == Mode::Foreign)
        on_resized(x.xconfigure.width, x.xconfigure.height);
    else if (x.type == DestroyNotify && x.xdestroywindow.window == m_x11->window())
        end_run(0, "the window the saver drew into was destroyed");
}

void SdlDisplayImpl::translate(const SDL_Event& ev)
{
    InputEvent e;
    switch (ev.type) {
    case SDL_QUIT:
        return;   // the close request that led to it came as a window event
    case SDL_SYSWMEVENT:
        on_system_event(*ev.syswm.msg);
        return;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE && m_mode != Mode::Foreign) {
            e.kind = InputEvent::Kind::CloseRequest;
            push(e);
        } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
            show_everything();
        } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !m_x11) {
            on_resized(ev.window.data1, ev.window.data2);
        }
        return;
    case SDL_MOUSEMOTION: {
        e.kind = InputEvent::Kind::MouseMove;
        m_cursor = to_screen(ev.motion.x, ev.motion.y);
        e.x = m_cursor.x;
        e.y = m_cursor.y;
        push(e);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        m_cursor = to_screen(ev.button.x, ev.button.y);
        e.x = m_cursor.x;
        e.y = m_cursor.y;
        e.button = button_from_sdl(ev.button.button);
        push(e);
        return;
    case SDL_KEYDOWN: {
        e.vk = vk_from_sdl_key(ev.key.keysym.sym);
        if (!e.vk)
            return;
        // The character comes as a text event right behind its key; it knows the user's layout.
        std::string text;
        SDL_Event t;
        if (SDL_PeepEvents(&t, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
            text = t.text.text;
        e.kind = InputEvent::Kind::KeyDown;
        e.ch = char_for_sdl_keydown(e.vk, ev.key.keysym.mod, text);
        push(e);
        return;
    }
    case SDL_KEYUP:
        e.kind = InputEvent::Kind::KeyUp;
        e.vk = vk_from_sdl_key(ev.key.keysym.sym);
        if (e.vk)
            push(e);
        return;
    case SDL_TEXTINPUT: {
        // Text without a key of its own (composed with a dead key or an input method).
        if (auto cps = kernel::decode_utf8(ev.text.text))
            for (char32_t c : *cps)
                if (auto ch = kernel::cp1252_from_unicode(c))
                    if (auto stroke = keystroke_for_char(*ch)) {
                        e.vk = stroke->vk;
                        e.kind = InputEvent::Kind::KeyDown;
                        e.ch = *ch;
                        push(e);
                        e.kind = InputEvent::Kind::KeyUp;
                        e.ch = 0;
                        push(e);
                    }
        return;
    }
    default:
        return;
    }
}

void SdlDisplayImpl::sleep_until(std::optional<uint32_t> wake)
{
    // The wake time may have passed while the round before it ran: then only a look, no sleep.
    const int timeout = wake ? std::max(0, static_cast<int>(static_cast<int32_t>(*wake - clock().now_ms()))) : -1;
    if (!m_x11) {
        // SDL's own wait, which the stop thread's event wakes.
        SDL_Event ev;
        if (wake ? SDL_WaitEventTimeout(&ev, timeout) : SDL_WaitEvent(&ev))
            translate(ev);
        return;
    }
    // On X11 the connection and the stop signal are waited on together: SDL's wake-up goes to
    // the client that made the window, which for a foreign window is not us.
    ::Display* x = m_x11->display();
    XFlush(x);
    if (XEventsQueued(x, QueuedAlready) > 0)
        return;
    pollfd fds[2] = {{ConnectionNumber(x), POLLIN, 0}, {stop_signal_fd(), POLLIN, 0}};
    poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
}

WaitResult SdlDisplayImpl::wait(std::optional<uint32_t> deadline_ms)
{
    for (;;) {
        // SDL's pump asks the X connection a dozen times what is there; once tells.
        if (!m_x11 || XEventsQueued(m_x11->display(), QueuedAfterReading) > 0)
            SDL_PumpEvents();
        SDL_Event ev;
        while (!ended() && SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            translate(ev);
        if (ended())
            return end_result();
        if (const int sig = stop_signal_received())
            return end_run(kStatusInterrupted, "interrupted by signal " + std::to_string(sig));
        if (m_x11 && m_mode == Mode::Foreign && m_x11->window_gone())
            return end_run(0, "the window the saver drew into is gone");
        if (!m_pending.empty()) {
            WaitResult r;
            r.kind = WaitResult::Kind::Event;
            r.event = m_pending.front();
            m_pending.pop_front();
            return r;
        }
        const uint32_t now = clock().now_ms();
        if (m_hold_due && now >= *m_hold_due)
            keep_hold(now);
        std::optional<uint32_t> target = deadline_ms;
        const bool stopping = m_options.stop_at && (!target || *target >= *m_options.stop_at);
        if (stopping)
            target = m_options.stop_at;
        if (target && now >= *target) {
            if (stopping)
                return end_run(kStatusStopped, "stopped at " + std::to_string(*m_options.stop_at) + " ms");
            WaitResult r;
            r.kind = WaitResult::Kind::Deadline;
            return r;
        }
        std::optional<uint32_t> wake = target;
        if (m_hold_due && (!wake || *m_hold_due < *wake))
            wake = m_hold_due;
        sleep_until(wake);
    }
}

}  // namespace

int scale_for_dpi(int dpi) { return std::max(1, (dpi + 48) / 96); }

std::unique_ptr<SdlDisplay> make_sdl_display(SdlOptions options, OpenError& error)
{
    auto d = std::make_unique<SdlDisplayImpl>(std::move(options));
    if (!d->open(error))
        return nullptr;
    return d;
}

}  // namespace display
