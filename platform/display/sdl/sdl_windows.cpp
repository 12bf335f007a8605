// Each desktop window as a borderless SDL window of the window's size times the scale: the
// platform draws the whole frame itself, and the window manager only places and stacks it.
#include "sdl_windows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>

#include "platform/base/cp1252.h"
#include "platform/base/diagnostics.h"
#include "platform/display/sdl/presenter.h"
#include "platform/display/sdl/surface_presenter.h"
#include "platform/display/sdl/x11_presenter.h"
#include "platform/display/sdl/x11_session.h"

namespace display {

namespace {

// Keeps a real desktop window in step with each entry of the base WindowSet. The base holds place,
// stacking and shown state in screen pixels; a Native beside it, under the same id, holds the SDL
// window, its X11 session if there is one, and its presenter. Calls that change a window update
// the base and pass the change to the desktop, multiplied by the scale. What the desktop reports
// comes back through the id lookups and is divided by the scale, rounding down.
constexpr int kShowTimeoutMs = 5000;

// Rounds toward minus infinity where plain division rounds toward zero: -1 at scale 2 gives -1,
// not 0, so a point just left of a window does not land in its first column. b must be positive.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// Owns what one window has on the desktop.
struct SdlWindows::Native {
    SDL_Window* window = nullptr;
    std::unique_ptr<x11::Session> x11;
    std::unique_ptr<Presenter> presenter;

    ~Native()
    {
        // The presenter may hold a reference to the session and frees X resources through it, so
        // it goes first, then the session, and the window last. Left to the members' own
        // destructors, both would outlive the window.
        presenter.reset();
        x11.reset();
        if (window)
            SDL_DestroyWindow(window);
    }
};

SdlWindows::SdlWindows(int scale, bool x11) : m_scale(scale), m_x11(x11) {}

// Defined here because the map's unique_ptr needs the complete Native to delete it.
SdlWindows::~SdlWindows() = default;

// Null for an id that has no window here, such as an owner of 0; callers test for it.
SdlWindows::Native* SdlWindows::native(WindowId id)
{
    auto it = m_native.find(id);
    return it == m_native.end() ? nullptr : it->second.get();
}

// The window starts hidden and appears only through show(). The base entry is made after the SDL
// window, so a failure returns 0 and leaves nothing registered.
WindowId SdlWindows::create(const surface::Rect& rect, const std::string& title, WindowId owner, Kind kind)
{
    // A menu is the platform's alone: no window manager frames, places or focuses it.
    const uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS |
                           (kind == Kind::Popup ? SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR : 0);
    // An empty rectangle still gets one screen pixel each way: width 0 at scale 2 asks for 2.
    SDL_Window* window = SDL_CreateWindow(base::utf8_from_cp1252(title).c_str(), rect.left * m_scale,
                                          rect.top * m_scale, std::max(1, rect.width()) * m_scale,
                                          std::max(1, rect.height()) * m_scale, flags);
    if (!window) {
        base::report_once(std::string("the desktop made no window for a dialog: ") + SDL_GetError());
        return 0;
    }
    auto n = std::make_unique<Native>();
    n->window = window;
    if (Native* o = native(owner); o && kind == Kind::Normal)
        SDL_SetWindowModalFor(window, o->window);   // the window manager keeps it above its owner
    SDL_SysWMinfo info;
    // SDL fills the info only when the caller has set the version it was built with.
    SDL_VERSION(&info.version);
    if (m_x11 && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        n->x11 = std::make_unique<x11::Session>(info.info.x11.display, info.info.x11.window);
        m_x_connection = info.info.x11.display;
    }
    // The X11 presenter refers to the session, which stays at its heap address when n moves into
    // the map.
    n->presenter = n->x11 && n->x11->takes_screen_pixels() ? make_x11_presenter(*n->x11, m_scale)
                                                           : make_surface_presenter(window, m_scale);
    const WindowId id = WindowSet::create(rect, title, owner, kind);
    m_native[id] = std::move(n);
    return id;
}

void SdlWindows::destroy(WindowId id)
{
    WindowSet::destroy(id);
    m_native.erase(id);
    // A stale id here would make the next restack() compare against a window that is gone.
    std::erase(m_shown_order, id);
}

void SdlWindows::show(WindowId id, bool shown)
{
    Native* n = native(id);
    const Entry* e = find(id);
    if (!n || !e || e->shown == shown)
        return;
    // Recorded before restack() runs, which picks the windows to raise by this flag.
    WindowSet::show(id, shown);
    if (!shown) {
        if (n->x11)
            n->x11->hide();
        else
            SDL_HideWindow(n->window);
        // Once forgotten, the window makes the order differ when it is shown again, so restack()
        // raises it even at its old position.
        std::erase(m_shown_order, id);
        return;
    }
    if (!n->x11)
        SDL_ShowWindow(n->window);
    else if (!n->x11->show(kShowTimeoutMs))
        base::report_once("the desktop did not show a dialog's window within " +
                            std::to_string(kShowTimeoutMs / 1000) + " s (a window manager that does not map it?)");
    restack();
}

void SdlWindows::place(WindowId id, const surface::Rect& rect)
{
    Native* n = native(id);
    const Entry* e = find(id);
    if (!n || !e || e->rect == rect)
        return;
    // A copy, because the base's place() overwrites the entry that e points to.
    const surface::Rect was = e->rect;
    WindowSet::place(id, rect);
    // Size and position are compared separately, so a plain move asks for no resize.
    if (rect.width() != was.width() || rect.height() != was.height())
        SDL_SetWindowSize(n->window, std::max(1, rect.width()) * m_scale, std::max(1, rect.height()) * m_scale);
    if (rect.left != was.left || rect.top != was.top) {
        if (n->x11)
            n->x11->move(rect.left * m_scale, rect.top * m_scale);
        else
            SDL_SetWindowPosition(n->window, rect.left * m_scale, rect.top * m_scale);
    }
}

void SdlWindows::set_title(WindowId id, const std::string& title)
{
    WindowSet::set_title(id, title);
    if (Native* n = native(id))
        SDL_SetWindowTitle(n->window, base::utf8_from_cp1252(title).c_str());
}

void SdlWindows::stack(std::span<const WindowId> front_to_back)
{
    WindowSet::stack(front_to_back);
    restack();
}

// Does nothing when the shown windows are already in the wanted order, which spares needless
// raises. For an order of 7, 4, 2 from the front, it raises 2, then 4, then 7.
void SdlWindows::restack()
{
    std::vector<WindowId> order;
    for (WindowId id : stacking())
        if (const Entry* e = find(id); e && e->shown)
            order.push_back(id);
    if (order == m_shown_order)
        return;
    m_shown_order = order;
    // Raised from the back, each over the one before; elsewhere the stacking is the desktop's.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (Native* n = native(*it); n && n->x11)
            n->x11->raise();
}

void SdlWindows::activate(WindowId id)
{
    Native* n = native(id);
    const Entry* e = find(id);
    if (!n || !e || !e->shown || e->kind == Kind::Popup)
        return;   // an unmapped window cannot take the keyboard
    WindowSet::activate(id);
    if (n->x11) {
        n->x11->raise();
        n->x11->take_focus();
    } else {
        SDL_RaiseWindow(n->window);
        SDL_SetWindowInputFocus(n->window);
    }
}

void SdlWindows::present(WindowId id, const surface::Surface& surface, std::span<const surface::Rect> rects)
{
    if (Native* n = native(id))
        n->presenter->show(surface, rects);
}

WindowId SdlWindows::by_sdl_id(uint32_t sdl_id) const
{
    for (const auto& [id, n] : m_native)
        if (SDL_GetWindowID(n->window) == sdl_id)
            return id;
    return 0;
}

// Only windows with an X11 session can match.
WindowId SdlWindows::by_x_window(unsigned long xwindow) const
{
    for (const auto& [id, n] : m_native)
        if (n->x11 && n->x11->window() == xwindow)
            return id;
    return 0;
}

surface::Point SdlWindows::to_screen(WindowId id, int x, int y, std::optional<surface::Point> corner) const
{
    const Entry* e = find(id);
    if (!e)
        return {};
    // Corner and point are rounded separately: at scale 2, a corner at x 101 and a point at x 5
    // give 50 + 2 = 52.
    const surface::Point at = corner ? surface::Point{floor_div(corner->x, m_scale), floor_div(corner->y, m_scale)}
                                     : surface::Point{e->rect.left, e->rect.top};
    return {at.x + floor_div(x, m_scale), at.y + floor_div(y, m_scale)};
}

std::optional<surface::Point> SdlWindows::moved(WindowId id, int x, int y)
{
    const Entry* e = find(id);
    // Compared in screen pixels, so an offset smaller than the scale is no move: at scale 2,
    // desktop x 101 is still 50.
    const surface::Point at{floor_div(x, m_scale), floor_div(y, m_scale)};
    if (!e || (e->rect.left == at.x && e->rect.top == at.y))
        return std::nullopt;
    // The base's place() alone, as the desktop window is already there; our own would ask it to
    // move again. The offset keeps the size.
    WindowSet::place(id, e->rect.offset(at.x - e->rect.left, at.y - e->rect.top));
    return at;
}

}  // namespace display
