// The keyboard move that SC_MOVE starts. The window itself follows the arrows, so whatever it
// uncovers is repainted as after any move, and Escape puts it back where it stood.
#include <algorithm>

#include "geometry.h"
#include "syscommand.h"
#include "window.h"

namespace user {

namespace {

constexpr int kStep = 8;   // pixels per arrow press

// A strip as high as a caption stays on the screen, where the window can be found again.
gdi::Point keep_on_screen(gdi::Point p, const gdi::Rect& window_rect)
{
    const gdi::Rect s = screen_bounds();
    const int keep = GetSystemMetrics(SM_CYCAPTION);
    p.x = std::clamp(p.x, s.left - window_rect.width() + keep, std::max(s.left, s.right - keep));
    p.y = std::clamp(p.y, s.top, std::max(s.top, s.bottom - keep));
    return p;
}

}  // namespace

void move_by_keys(HWND hwnd)
{
    const Window* w = find_window(hwnd);
    if (!w || w->is_child() || !is_visible(*w))
        return;
    const gdi::Point start{w->window_rect.left, w->window_rect.top};
    gdi::Point at = start;
    auto move_to = [&](gdi::Point to) {
        if (to == at)
            return;
        at = to;
        SetWindowPos(hwnd, 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    SetCapture(hwnd);
    bool done = false;
    MSG msg{};
    while (!done && IsWindow(hwnd) && GetActiveWindow() == hwnd && next_loop_message(msg, MSGF_MOVE)) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            const Window* now = find_window(hwnd);
            const gdi::Rect rect = now ? now->window_rect : gdi::Rect{};
            switch (msg.wParam) {
            case VK_LEFT: move_to(keep_on_screen({at.x - kStep, at.y}, rect)); break;
            case VK_RIGHT: move_to(keep_on_screen({at.x + kStep, at.y}, rect)); break;
            case VK_UP: move_to(keep_on_screen({at.x, at.y - kStep}, rect)); break;
            case VK_DOWN: move_to(keep_on_screen({at.x, at.y + kStep}, rect)); break;
            case VK_RETURN: done = true; break;
            case VK_ESCAPE:
                move_to(start);
                done = true;
                break;
            }
            continue;
        }
        // The keyboard and the mouse belong to the move; the rest of the task goes on.
        const UINT mouse = as_client_mouse_message(msg.message);
        const bool key = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR ||
                         msg.message == WM_SYSCHAR;
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
            done = true;   // a click keeps the window where it is
        else if (!mouse && !key)
            DispatchMessage(&msg);
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

}  // namespace user
