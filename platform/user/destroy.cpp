// Destroying windows: owned windows first, WM_DESTROY down the tree, WM_NCDESTROY back up,
// and what each window held let go.
#include <vector>

#include "platform/kernel/api_call.h"
#include "caret.h"
#include "class.h"
#include "desktop_windows.h"
#include "expose.h"
#include "focus.h"
#include "menu.h"
#include "queue.h"
#include "send.h"
#include "timer.h"
#include "window.h"
#include "window_dc.h"
#include "winpos.h"

namespace user {

namespace {

// WM_NCDESTROY goes to the children before their parent; then the records go.
void finish_destroy(HWND hwnd)
{
    Window* w = find_record(hwnd);
    if (!w || w->destroyed)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        finish_destroy(k);
    w = find_record(hwnd);
    if (!w || w->destroyed)
        return;
    send(*w, WM_NCDESTROY, 0, 0);
    w = find_record(hwnd);
    if (!w || w->destroyed)
        return;
    caret_window_destroyed(hwnd);
    kill_window_timers(hwnd);
    drop_messages_for(hwnd);
    release_window_dcs(hwnd);
    drop_system_menu(hwnd);
    drop_desktop_window(*w);
    unlink_from_parent(*w);
    if (w->cls)
        --w->cls->windows;
    w->data.reset();
    retire_record(*w);
}

void send_destroy(HWND hwnd)
{
    Window* w = find_window(hwnd);
    if (!w)
        return;
    w->destroying = true;
    send(*w, WM_DESTROY, 0, 0);
    w = find_window(hwnd);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        send_destroy(k);
}

bool destroy(Window& w)
{
    const HWND hwnd = w.hwnd;
    if (is_desktop(w))
        return false;
    if (w.destroying)
        return true;   // already on its way: a second DestroyWindow from a handler is a no-op
    w.destroying = true;

    // Owned popups go first, as they could not outlive their owner.
    std::vector<HWND> owned;
    if (!w.is_child())
        for (HWND h : desktop()->children)
            if (Window* o = find_window(h); o && o->owner == hwnd)
                owned.push_back(h);
    for (HWND h : owned)
        if (Window* o = find_window(h))
            destroy(*o);

    if (Window* again = find_window(hwnd)) {
        window_going(*again);
        if (Window* still = find_window(hwnd); still && (still->style & WS_VISIBLE)) {
            ExposeGuard guard(*still);
            still->style &= ~WS_VISIBLE;
        }
    }
    send_destroy(hwnd);
    finish_destroy(hwnd);
    refresh_dcs();
    return true;
}

}  // namespace

}  // namespace user

using namespace user;

BOOL WINAPI DestroyWindow(HWND hwnd)
{
    kernel::ApiCall call("DestroyWindow", kernel::Hnd{hwnd});
    if (call.fail())
        return call.ret(FALSE);
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(FALSE);
    return call.ret(destroy(*w) ? TRUE : FALSE);
}

