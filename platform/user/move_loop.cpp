// The moves SC_MOVE starts: by the keyboard, or by the mouse from a press on the caption. The
// window itself follows the arrows or the pointer, so whatever it uncovers is repainted as after
// any move (a window on a desktop window of its own takes the desktop window along), and
// Escape puts it back where it stood.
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

bool is_key_message(UINT msg)
{
    return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYUP || msg == WM_CHAR ||
           msg == WM_SYSCHAR;
}

// One move: the window, where it started, and where it is now.
class Move {
public:
    explicit Move(HWND hwnd) : m_hwnd(hwnd)
    {
        if (const Window* w = find_window(hwnd))
            m_start = m_at = {w->window_rect.left, w->window_rect.top};
        SetCapture(hwnd);
    }
    ~Move()
    {
        if (GetCapture() == m_hwnd)
            ReleaseCapture();
    }
    Move(const Move&) = delete;
    Move& operator=(const Move&) = delete;

    gdi::Point start() const { return m_start; }
    gdi::Point at() const { return m_at; }
    // The keyboard and the mouse belong to the move; the rest of the task goes on meanwhile.
    bool next(MSG& msg) const
    {
        for (;;) {
            if (!IsWindow(m_hwnd) || GetActiveWindow() != m_hwnd || !next_loop_message(msg, MSGF_MOVE))
                return false;
            if (as_client_mouse_message(msg.message) || is_key_message(msg.message))
                return true;
            DispatchMessage(&msg);
        }
    }
    void to(gdi::Point p)
    {
        if (const Window* w = find_window(m_hwnd))
            put(keep_on_screen(p, w->window_rect));
    }
    void back() { put(m_start); }

private:
    void put(gdi::Point p)
    {
        if (p == m_at)
            return;
        m_at = p;
        SetWindowPos(m_hwnd, 0, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    HWND m_hwnd;
    gdi::Point m_start;
    gdi::Point m_at;
};

bool movable(HWND hwnd)
{
    const Window* w = find_window(hwnd);
    return w && !w->is_child() && is_visible(*w);
}

}  // namespace

void move_by_keys(HWND hwnd)
{
    if (!movable(hwnd))
        return;
    Move move(hwnd);
    MSG msg{};
    while (move.next(msg)) {
        const UINT mouse = as_client_mouse_message(msg.message);
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
            return;   // a click keeps the window where it is
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            continue;
        const gdi::Point at = move.at();
        switch (msg.wParam) {
        case VK_LEFT: move.to({at.x - kStep, at.y}); break;
        case VK_RIGHT: move.to({at.x + kStep, at.y}); break;
        case VK_UP: move.to({at.x, at.y - kStep}); break;
        case VK_DOWN: move.to({at.x, at.y + kStep}); break;
        case VK_RETURN: return;
        case VK_ESCAPE: move.back(); return;
        }
    }
}

void move_by_mouse(HWND hwnd, POINT grip)
{
    if (!movable(hwnd))
        return;
    Move move(hwnd);
    MSG msg{};
    // The window keeps the grip under the pointer until the button comes up.
    while (move.next(msg)) {
        const UINT mouse = as_client_mouse_message(msg.message);
        if (mouse == WM_MOUSEMOVE || mouse == WM_LBUTTONUP)
            move.to({move.start().x + msg.pt.x - grip.x, move.start().y + msg.pt.y - grip.y});
        if (mouse == WM_LBUTTONUP)
            return;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            move.back();
            return;
        }
    }
}

}  // namespace user
