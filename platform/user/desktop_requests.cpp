// The desktop's close request and screen size change, turned into what Windows would do.
#include "desktop_requests.h"

#include <vector>

#include "focus.h"
#include "geometry.h"
#include "input.h"
#include "paint.h"
#include "queue.h"
#include "window.h"
#include "window_dc.h"

namespace user {

void close_request(DWORD time)
{
    // A close from the frame reaches a window as WM_SYSCOMMAND SC_CLOSE, which a saver drops and
    // a dialog takes as Cancel: so the desktop's close gets past neither. One display window
    // shows every top-level, so the request is the active one's.
    HWND target = active_window();
    if (!target)
        for (HWND h : desktop()->children)
            if (Window* w = find_window(h); w && (w->style & WS_VISIBLE)) {
                target = h;
                break;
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

}  // namespace user
