// The desktop's requests and reports turned into what Windows would do: a close from the frame,
// a new screen size, and for desktop windows a move, an uncovering and an activation that the
// user made on the desktop.
#include "desktop_requests.h"

#include <vector>

#include "desktop_windows.h"
#include "focus.h"
#include "geometry.h"
#include "input.h"
#include "paint.h"
#include "queue.h"
#include "window.h"
#include "window_dc.h"

namespace user {

namespace {

// Where a disabled window's activation goes instead: the enabled popup it owns, through the
// disabled ones between (a modal dialog over a modal dialog).
Window* enabled_popup_of(const Window& w, int depth = 0)
{
    for (HWND h : desktop()->children) {
        Window* o = find_window(h);
        if (!o || o->owner != w.hwnd || !(o->style & WS_VISIBLE) || o->destroying)
            continue;
        if (is_enabled(*o))
            return o;
        if (Window* deeper = depth < 8 ? enabled_popup_of(*o, depth + 1) : nullptr)
            return deeper;
    }
    return nullptr;
}

// The window a user's doing on this desktop window is for: a window a modal dialog has disabled
// hands it to the dialog, which takes the activation back.
Window* enabled_window_on(display::WindowId window)
{
    Window* top = window_on_desktop(window);
    if (!top || is_enabled(*top))
        return top;
    return enabled_popup_of(*top);
}

}  // namespace

void close_request(display::WindowId window, DWORD time)
{
    // A close from the frame reaches a window as WM_SYSCOMMAND SC_CLOSE, which a saver drops and
    // a dialog takes as Cancel: so the desktop's close gets past neither.
    HWND target = 0;
    if (window) {
        // A disabled window's frame does nothing; its modal dialog comes to the front instead.
        Window* top = window_on_desktop(window);
        if (!top)
            return;
        if (!is_enabled(*top)) {
            desktop_activated(window);
            return;
        }
        target = top->hwnd;
    } else {
        // One display window shows every top-level: the request is the active one's.
        target = active_window();
        if (!target)
            for (HWND h : desktop()->children)
                if (Window* w = find_window(h); w && (w->style & WS_VISIBLE)) {
                    target = h;
                    break;
                }
    }
    if (target)
        post_input(target, WM_SYSCOMMAND, SC_CLOSE, 0, cursor_pos(), time);
}

void screen_resized()
{
    Window* root = desktop();
    const gdi::Rect old = root->window_rect;
    const gdi::Rect now = screen_bounds();
    if (old == now)
        return;
    root->window_rect = root->client_rect = now;
    // A window that covered the screen stands for it (the saver's, sized from the screen at its
    // creation): it keeps covering it. The others keep their place.
    const std::vector<HWND> tops = root->children;
    for (HWND h : tops)
        if (Window* w = find_window(h); w && w->window_rect == old)
            SetWindowPos(h, 0, now.left, now.top, now.width(), now.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    refresh_dcs();
    invalidate_screen(gdi::Region(now));
}

void desktop_exposed(display::WindowId window)
{
    if (Window* top = window_on_desktop(window))
        invalidate_all(*top);
}

void desktop_moved(display::WindowId window, int x, int y)
{
    Window* top = window_on_desktop(window);
    if (!top || (top->window_rect.left == x && top->window_rect.top == y))
        return;
    // The desktop is there already: only USER's idea of the place and the window's WM_MOVE follow.
    top->told.rect = top->window_rect.offset(x - top->window_rect.left, y - top->window_rect.top);
    SetWindowPos(top->hwnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void desktop_activated(display::WindowId window)
{
    desktop_says_active(window);
    if (!window) {
        // Another program has the keyboard: none of the task's windows is active, as when
        // Windows switches to another task.
        if (active_window())
            activate(nullptr, ActivatedBy::Call);
        return;
    }
    if (Window* target = enabled_window_on(window); target && target->hwnd != active_window())
        activate(target, ActivatedBy::Call);
    // Refused, or handed to a dialog: the desktop hears where the activation is.
    if (Window* active = find_window(active_window()))
        tell_desktop_active(*active);
}

}  // namespace user
