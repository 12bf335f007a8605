// SDL2 backend: the window for each run mode (or a desktop window for each of the platform's
// top-level windows), the first frame, events as input, and a wait that sleeps until the next
// event, the deadline or a stop signal.
#include "sdl_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <deque>
#include <poll.h>

#include "platform/base/cp1252.h"
#include "platform/display/focus_loss.h"
#include "platform/display/keys.h"
#include "platform/display/run_status.h"
#include "platform/display/sdl/sdl_keys.h"
#include "platform/display/sdl/sdl_video.h"
#include "platform/display/sdl/sdl_windows.h"
#include "platform/display/sdl/stop_wake.h"
#include "platform/display/sdl/surface_presenter.h"
#include "platform/display/sdl/x11_presenter.h"
#include "platform/display/sdl/x11_session.h"
#include "platform/display/stop_signal.h"

namespace display {

namespace {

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
        : SdlDisplay(std::make_unique<base::RealClock>(o.clock_seconds)), m_options(std::move(o))
    {
    }
    ~SdlDisplayImpl() override;

    base::Result<void> open();

    void present() override;
    WaitResult wait(std::optional<uint32_t> deadline_ms) override;
    std::optional<surface::Point> cursor_position() const override { return m_cursor; }
    void warp_cursor(int x, int y) override;
    void set_cursor_visible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

private:
    // Windows: configure mode, each top-level window of the platform a desktop window of its own.
    enum class Mode { Saver, Windows, Foreign };

    base::Result<void> open_windows();
    base::Result<void> make_window();
    DesktopSource desktop_source();
    void show_window();
    void translate(const SDL_Event& ev);
    void on_window_event(const SDL_WindowEvent& ev);
    // Where a mouse event is on the screen, and in which desktop window; false for a desktop
    // window not ours.
    bool locate(InputEvent& e, uint32_t sdl_window, int x, int y, bool button);
    void on_system_event(const SDL_SysWMmsg& msg);
    // What another program did to the saver's window, undone; false for other events.
    bool hold_ground(const XEvent& x);
    void on_desktop_window_event(const XEvent& x);
    // The desktop's keyboard went to one of our desktop windows, or away from them (0).
    void focus_moved(WindowId to);
    ::Display* x_connection() const;
    void on_resized(int window_width, int window_height);
    void push(InputEvent e);
    // A motion of the pointer over a desktop window that SDL does not pass on, as our own.
    void motion_sdl_drops(unsigned long xwindow);
    surface::Point to_screen(int x, int y) const;
    void keep_hold(uint32_t now);
    void sleep_until(std::optional<uint32_t> wake);
    void show_everything();

    SdlOptions m_options;
    Mode m_mode = Mode::Windows;
    bool m_video = false;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<x11::Session> m_x11;
    std::unique_ptr<Presenter> m_presenter;
    std::unique_ptr<SdlWindows> m_windows;
    std::unique_ptr<StopWake> m_stop_wake;
    uint32_t m_wake_event = 0;
    int m_scale = 1;
    std::pair<int, int> m_window_size{0, 0};
    std::deque<InputEvent> m_pending;
    surface::Point m_cursor;
    bool m_shown = false;
    bool m_holds_screen = false;           // the saver: keyboard grabbed, window on top
    surface::Rect m_saver_place;           // where the saver's window belongs: over the whole root
    std::optional<uint32_t> m_hold_due;    // when to take the hold back
    std::optional<uint32_t> m_last_hold;
    // The X event behind the SDL mouse event that follows it: where the pointer was in the window
    // and on the root, which tells where the window was, even while it is being moved. (SDL
    // gives a button the place of the last motion.)
    struct PointerEvent {
        unsigned long window = 0;
        bool button = false;
        int x = 0, y = 0;
        surface::Point root;
    };
    std::optional<PointerEvent> m_pointer_event;
    // Where SDL last said the pointer was in a desktop window: a motion that leaves it there in
    // the window is one SDL drops, though the pointer moved (the window moved with it, as in a
    // caption drag).
    std::optional<PointerEvent> m_sdl_motion;
    FocusLoss m_focus;
};

SdlDisplayImpl::~SdlDisplayImpl()
{
    m_stop_wake.reset();
    m_windows.reset();
    m_presenter.reset();
    m_x11.reset();
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_video)
        stop_sdl_video();
}

base::Result<void> SdlDisplayImpl::make_window()
{
    const bool x11 = SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    if (m_mode == Mode::Foreign) {
        if (!x11) {
            return base::Error{"a window to draw into (--window-id, --root, $XSCREENSAVER_WINDOW) needs an X display",
                               kStatusBadUsage};
        }
        // Asked before SDL sees it: SDL meets a bad id with a raw X error and the end of the process.
        const base::Result<x11::XId> id = x11::probe_window(m_options.window_id.value_or(0));
        if (!id)
            return id.error();
        m_window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(*id)));
    } else {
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
    }
    if (!m_window) {
        return base::Error{std::string("SDL cannot make the window: ") + SDL_GetError(), kStatusNoDisplay};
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
    return {};
}

DesktopSource SdlDisplayImpl::desktop_source()
{
    if (m_options.desktop)
        return picture_desktop(*std::exchange(m_options.desktop, std::nullopt));   // kept once
    if (m_mode == Mode::Windows)
        return builtin_desktop();   // the screen is not shown: GetDC(NULL)'s and a recording's
    if (m_x11 && !m_x11->xwayland()) {
        // A daemon's window carries the picture of the desktop it took, when it took one. When
        // not, the desktop was meant to stay out of sight (a locked screen, or the daemon told
        // not to grab it): the screen is not ours to read.
        const std::optional<x11::XId> picture =
            m_mode == Mode::Foreign ? m_x11->screenshot_of(m_x11->window()) : m_x11->keep_copy(m_x11->root());
        if (!picture && m_mode == Mode::Foreign)
            return builtin_desktop();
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
    if (m_x11 && m_x11->xwayland()) {
        // Its root is black or stale: the Wayland windows are not on it.
        notice("cannot read the screen through Xwayland: the saver starts from the built-in desktop picture "
               "(--desktop FILE.png gives another; with $WAYLAND_DISPLAY set it reads the Wayland screen)");
        return builtin_desktop();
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
        m_saver_place = {0, 0, m_window_size.first, m_window_size.second};
        m_x11->listen(m_x11->window(), VisibilityChangeMask | StructureNotifyMask);
        m_x11->listen(m_x11->root(), StructureNotifyMask);   // the screen's size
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

base::Result<void> SdlDisplayImpl::open_windows()
{
    // No window yet: the screen's size, resolution and pointer are asked for on their own.
    const bool x11 = SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    std::pair<int, int> size;
    int dpi = 0;
    surface::Point pointer;
    if (x11) {
        const base::Result<x11::ScreenFacts> facts = x11::probe_screen();
        if (!facts)
            return facts.error();
        size = facts->size;
        dpi = facts->dpi;
        pointer = facts->pointer;
    } else {
        const SDL_Rect all = union_of_displays();
        size = {all.w, all.h};
        if (float ddpi = 0; SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0)
            dpi = static_cast<int>(ddpi + 0.5f);
        SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
        pointer = {pointer.x - all.x, pointer.y - all.y};
    }
    m_scale = m_options.scale ? *m_options.scale : dpi ? scale_for_dpi(dpi) : 1;
    m_windows = std::make_unique<SdlWindows>(m_scale, x11);
    start_screen(std::clamp(size.first / m_scale, 1, kMaxScreenSide), std::clamp(size.second / m_scale, 1, kMaxScreenSide),
                 desktop_source());
    use_windows(*m_windows);
    m_cursor = to_screen(pointer.x, pointer.y);
    SDL_StartTextInput();
    m_wake_event = SDL_RegisterEvents(1);
    if (m_wake_event != static_cast<uint32_t>(-1))
        m_stop_wake = std::make_unique<StopWake>(m_wake_event);
    return {};
}

base::Result<void> SdlDisplayImpl::open()
{
    m_mode = m_options.window_id || m_options.root_window ? Mode::Foreign
             : m_options.saver                             ? Mode::Saver
                                                           : Mode::Windows;
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SDL drops a press that comes within 10 ms of the window getting the focus; a user who
    // clicks as a window shows, or a click that activates it, means the click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (const base::Result<void> started = start_sdl_video(); !started)
        return started;
    m_video = true;
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        x11::end_run_on_lost_connection();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (m_mode == Mode::Windows)
        return open_windows();
    if (const base::Result<void> made = make_window(); !made)
        return made;

    if (m_options.scale)
        m_scale = *m_options.scale;
    else if (m_x11)
        m_scale = scale_for_dpi(m_x11->dpi());
    else if (float ddpi = 0; SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0)
        m_scale = scale_for_dpi(static_cast<int>(ddpi + 0.5f));
    // A screen of a given size gets a window of its size times the scale; otherwise the window's
    // size gives the screen's.
    if (m_mode == Mode::Saver && m_options.screen && m_scale > 1) {
        m_window_size = {m_window_size.first * m_scale, m_window_size.second * m_scale};
        SDL_SetWindowSize(m_window, m_window_size.first, m_window_size.second);
    }
    const int w = std::clamp(m_window_size.first / m_scale, 1, kMaxScreenSide);
    const int h = std::clamp(m_window_size.second / m_scale, 1, kMaxScreenSide);

    // The desktop is taken (on the server) before the window covers it, and read into the
    // screen once the window shows it: the first frame is on the screen at the window's mapping.
    DesktopSource desktop = desktop_source();
    show_window();
    if (m_x11 && m_mode != Mode::Foreign && !m_shown) {
        return base::Error{"the window did not appear on the X display within " + std::to_string(kShowTimeoutMs / 1000) +
                               " s (a window manager that does not map it?)",
                           kStatusNoDisplay};
    }
    // The pointer's doings before the window was in place are no input of the run's; a close
    // asked for meanwhile is.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    if (m_x11 && m_x11->takes_screen_pixels())
        m_presenter = make_x11_presenter(*m_x11, m_scale);
    else
        m_presenter = make_surface_presenter(m_window, m_scale);
    screen_memory(m_presenter->screen_memory());
    start_screen(w, h, std::move(desktop));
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
    return {};
}

void SdlDisplayImpl::present()
{
    present_changes([&](WindowId id, const surface::Surface& s, const std::vector<surface::Rect>& rects) {
        return id ? m_windows->present(id, s, rects) : m_presenter->show(s, rects);
    });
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
    if (m_windows)
        SDL_WarpMouseGlobal(x * m_scale + m_scale / 2, y * m_scale + m_scale / 2);
    else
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
    const int w = std::clamp(window_width / m_scale, 1, kMaxScreenSide);
    const int h = std::clamp(window_height / m_scale, 1, kMaxScreenSide);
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

void SdlDisplayImpl::on_desktop_window_event(const XEvent& x)
{
    switch (x.type) {
    case MotionNotify:
        m_pointer_event = {x.xmotion.window, false, x.xmotion.x, x.xmotion.y, {x.xmotion.x_root, x.xmotion.y_root}};
        if (m_sdl_motion && m_sdl_motion->window == x.xmotion.window && m_sdl_motion->x == x.xmotion.x &&
            m_sdl_motion->y == x.xmotion.y)
            motion_sdl_drops(x.xmotion.window);
        break;
    case EnterNotify:
    case LeaveNotify:
        m_pointer_event = {x.xcrossing.window, false, x.xcrossing.x, x.xcrossing.y,
                           {x.xcrossing.x_root, x.xcrossing.y_root}};
        break;
    case ButtonPress:
    case ButtonRelease:
        m_pointer_event = {x.xbutton.window, true, x.xbutton.x, x.xbutton.y, {x.xbutton.x_root, x.xbutton.y_root}};
        break;
    case MapNotify:
        m_windows->mapped(x.xmap.window);
        break;
    case FocusIn:
    case FocusOut: {
        // Heard at once: SDL tells of a focus only a while after it came. The passing focus of
        // a grab, or the pointer's, is none.
        const WindowId id = m_windows->by_x_window(x.xfocus.window);
        const WindowSet::Entry* e = m_windows->find(id);
        if (e && e->kind == DesktopWindows::Kind::Normal && x.xfocus.mode != NotifyGrab &&
            x.xfocus.mode != NotifyUngrab && x.xfocus.detail != NotifyPointer && x.xfocus.detail != NotifyInferior)
            focus_moved(x.type == FocusIn ? id : 0);
        break;
    }
    }
}

void SdlDisplayImpl::motion_sdl_drops(unsigned long xwindow)
{
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    e.window = m_windows->by_x_window(xwindow);
    if (!e.window || !m_pointer_event)
        return;
    const PointerEvent& p = *m_pointer_event;
    m_cursor = m_windows->to_screen(e.window, p.x, p.y, surface::Point{p.root.x - p.x, p.root.y - p.y});
    e.x = m_cursor.x;
    e.y = m_cursor.y;
    push(e);
}

void SdlDisplayImpl::focus_moved(WindowId to)
{
    if (!to) {
        m_focus.left(clock().now_ms());
        return;
    }
    m_focus.came_back();
    InputEvent a;
    a.kind = InputEvent::Kind::Activated;
    a.window = to;
    push(a);
}

void SdlDisplayImpl::on_system_event(const SDL_SysWMmsg& msg)
{
    if (msg.subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = msg.msg.x11.event;
    if (m_windows) {
        on_desktop_window_event(x);
        return;
    }
    if (!m_x11 || (m_holds_screen && hold_ground(x)))
        return;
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

// A saver that another program could unmap, move or shrink would show the desktop and let go of
// the keyboard: the saver's window goes back at once. Override-redirect, it has no window manager
// to do these things for the user.
bool SdlDisplayImpl::hold_ground(const XEvent& x)
{
    const x11::XId window = m_x11->window();
    switch (x.type) {
    case UnmapNotify:   // never ours: the saver's window is unmapped only as it is destroyed
        if (x.xunmap.window != window)
            return false;
        m_x11->map_again();
        return true;
    case MapNotify:   // the keyboard grab ended with the unmapping
        if (x.xmap.window != window)
            return false;
        keep_hold(clock().now_ms());
        return true;
    case KeyPress: {
        if (x.xkey.window != window)
            return false;
        // SDL drops a key it has no scancode for (one a program lent a spare key code, or one it
        // does not know); right behind its X event comes its key or its text when it did not.
        SDL_Event next;
        const bool seen = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                          (next.type == SDL_KEYDOWN || next.type == SDL_TEXTINPUT);
        if (!seen) {
            InputEvent e;
            e.vk = vk::Unassigned;
            e.kind = InputEvent::Kind::KeyDown;
            push(e);
            e.kind = InputEvent::Kind::KeyUp;   // SDL drops its release as well
            push(e);
        }
        return true;
    }
    case ConfigureNotify: {
        const XConfigureEvent& c = x.xconfigure;
        if (c.window == window) {
            if (surface::Rect{c.x, c.y, c.x + c.width, c.y + c.height} != m_saver_place)
                m_x11->put(m_saver_place);
            return true;
        }
        if (c.window != m_x11->root() || m_options.screen)
            return false;
        // The screen has a new size (a monitor came or went): the saver covers it, as a daemon's
        // window that is resized.
        m_saver_place = {0, 0, c.width, c.height};
        m_x11->put(m_saver_place);
        on_resized(c.width, c.height);
        return true;
    }
    default:
        return false;
    }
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
        if (m_windows) {
            on_window_event(ev.window);
            return;
        }
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE && m_mode != Mode::Foreign) {
            e.kind = InputEvent::Kind::CloseRequest;
            push(e);
        } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
            show_everything();
        } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !m_x11) {
            on_resized(ev.window.data1, ev.window.data2);
        }
        return;
    case SDL_MOUSEMOTION:
        e.kind = InputEvent::Kind::MouseMove;
        if (m_windows && m_pointer_event)   // the X event behind it names the window
            m_sdl_motion = PointerEvent{m_pointer_event->window, false, ev.motion.x, ev.motion.y, {}};
        if (locate(e, ev.motion.windowID, ev.motion.x, ev.motion.y, false))
            push(e);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        e.button = button_from_sdl(ev.button.button);
        if (locate(e, ev.button.windowID, ev.button.x, ev.button.y, true))
            push(e);
        return;
    case SDL_KEYDOWN: {
        e.vk = vk_from_sdl_key(ev.key.keysym.sym);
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
        push(e);
        return;
    case SDL_TEXTINPUT: {
        // Text without a key of its own (composed with a dead key or an input method).
        if (auto cps = base::decode_utf8(ev.text.text))
            for (char32_t c : *cps)
                if (auto ch = base::cp1252_from_unicode(c))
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

void SdlDisplayImpl::on_window_event(const SDL_WindowEvent& ev)
{
    InputEvent e;
    e.window = m_windows->by_sdl_id(ev.windowID);
    if (!e.window)
        return;
    switch (ev.event) {
    case SDL_WINDOWEVENT_CLOSE: e.kind = InputEvent::Kind::CloseRequest; break;
    case SDL_WINDOWEVENT_EXPOSED: e.kind = InputEvent::Kind::Exposed; break;
    case SDL_WINDOWEVENT_MOVED: {
        const std::optional<surface::Point> at = m_windows->moved(e.window, ev.data1, ev.data2);
        if (!at)
            return;   // where the platform put it
        e.kind = InputEvent::Kind::Moved;
        e.x = at->x;
        e.y = at->y;
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // On X11 heard from the X event.
        if (!m_windows->x_connection() && m_windows->find(e.window)->kind == DesktopWindows::Kind::Normal)
            focus_moved(ev.event == SDL_WINDOWEVENT_FOCUS_GAINED ? e.window : 0);
        return;
    default: return;
    }
    push(e);
}

bool SdlDisplayImpl::locate(InputEvent& e, uint32_t sdl_window, int x, int y, bool button)
{
    if (!m_windows) {
        m_cursor = to_screen(x, y);
    } else {
        e.window = m_windows->by_sdl_id(sdl_window);
        if (!e.window)
            return false;   // not over one of ours
        std::optional<surface::Point> corner;
        if (const auto& p = m_pointer_event; p && m_windows->by_x_window(p->window) == e.window &&
                                              (button ? p->button : p->x == x && p->y == y)) {
            x = p->x;
            y = p->y;
            corner = surface::Point{p->root.x - x, p->root.y - y};
        }
        m_cursor = m_windows->to_screen(e.window, x, y, corner);
    }
    e.x = m_cursor.x;
    e.y = m_cursor.y;
    return true;
}

::Display* SdlDisplayImpl::x_connection() const
{
    return m_x11 ? m_x11->display() : m_windows ? m_windows->x_connection() : nullptr;
}

void SdlDisplayImpl::sleep_until(std::optional<uint32_t> wake)
{
    // The wake time may have passed while the round before it ran: then only a look, no sleep.
    const int timeout = wake ? std::max(0, static_cast<int>(static_cast<int32_t>(*wake - clock().now_ms()))) : -1;
    ::Display* x = x_connection();
    if (!x) {
        // SDL's own wait, which the stop thread's event wakes.
        SDL_Event ev;
        if (wake ? SDL_WaitEventTimeout(&ev, timeout) : SDL_WaitEvent(&ev))
            translate(ev);
        return;
    }
    // On X11 the connection and the stop signal are waited on together: SDL's wake-up goes to
    // the client that made the window, which for a foreign window is not us.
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
        if (::Display* x = x_connection(); !x || XEventsQueued(x, QueuedAfterReading) > 0)
            SDL_PumpEvents();
        SDL_Event ev;
        while (!ended() && SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            translate(ev);
        if (ended())
            return end_result();
        if (const int sig = stop_signal_received())
            return end_interrupted(sig);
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
        if (m_focus.gone(now)) {
            InputEvent gone;
            gone.kind = InputEvent::Kind::Activated;   // of none: another program has the keyboard
            push(gone);
            continue;
        }
        const WaitTarget target = within_bound(deadline_ms, m_options.stop_at);
        if (std::optional<WaitResult> r = reached(target, now))
            return *r;
        sleep_until(earliest(target.at, {m_hold_due, m_focus.due()}));
    }
}

}  // namespace

int scale_for_dpi(int dpi) { return std::max(1, (dpi + 48) / 96); }

base::Result<std::unique_ptr<SdlDisplay>> make_sdl_display(SdlOptions options)
{
    auto d = std::make_unique<SdlDisplayImpl>(std::move(options));
    if (const base::Result<void> opened = d->open(); !opened)
        return opened.error();
    return std::unique_ptr<SdlDisplay>(std::move(d));
}

}  // namespace display
