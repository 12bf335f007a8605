// Window placement: z-order, showing and hiding, moving and sizing, enabling, coordinates.
#include "winpos.h"

#include <algorithm>

#include "platform/kernel/api_call.h"
#include "platform/kernel/fixme.h"
#include "expose.h"
#include "focus.h"
#include "geometry.h"
#include "send.h"
#include "window.h"
#include "window_dc.h"

namespace user {

namespace {

// Keeps windows' order, rectangles and state bits. A parent's children list runs from front to
// back, and window and client rectangles are in screen coordinates, while callers give a child's
// position from its parent's client corner. The API calls change order through link_in_z_order and
// rectangles through place_window, with an ExposeGuard around changes to what is on screen.
// Sending a message runs a window procedure that may destroy the window, so the code keeps the
// handle and looks the window up again afterwards.
std::vector<HWND>* sibling_list(Window& w)
{
    Window* p = parent_of(w);
    return p ? &p->children : nullptr;
}

// Top-levels keep two bands, topmost windows in front of all others: where the second begins.
size_t topmost_band_end(const std::vector<HWND>& list)
{
    size_t i = 0;
    while (i < list.size()) {
        // A handle that no longer resolves does not end the band: for topmost, stale, normal the
        // result is 2.
        Window* o = find_window(list[i]);
        if (o && !is_topmost(*o))
            break;
        ++i;
    }
    return i;
}

// Rectangles and update areas are absolute, so a parent's move must be carried down through all
// levels. Nothing is sent to the children.
void offset_children(Window& w, int dx, int dy)
{
    for (HWND h : w.children)
        if (Window* c = find_window(h)) {
            c->window_rect = c->window_rect.offset(dx, dy);
            c->client_rect = c->client_rect.offset(dx, dy);
            c->update.offset(dx, dy);
            offset_children(*c, dx, dy);
        }
}

// Top-levels get (0, 0), which lets callers convert coordinates without a separate case for them.
gdi::Point parent_origin(const Window& w)
{
    if (w.is_child())
        if (Window* p = parent_of(w))
            return {p->client_rect.left, p->client_rect.top};
    return {};
}

}  // namespace

// Finds the list through the window's current parent, so it must run before that parent is
// changed.
void unlink_from_parent(Window& w)
{
    if (std::vector<HWND>* list = sibling_list(w))
        list->erase(std::remove(list->begin(), list->end(), w.hwnd), list->end());
}

void link_in_z_order(Window& w, HWND after)
{
    std::vector<HWND>* list = sibling_list(w);
    if (!list)
        return;
    // Removed first, so the window is never listed twice and the positions below do not count it.
    list->erase(std::remove(list->begin(), list->end(), w.hwnd), list->end());
    size_t lo = 0;
    size_t hi = list->size();
    if (!w.is_child()) {
        // Limits a top-level to its own band. With two topmost windows among five others, a
        // topmost window may go to 0 to 2, a normal one to 2 to 5.
        const size_t split = topmost_band_end(*list);
        if (is_topmost(w))
            hi = split;
        else
            lo = split;
    }
    size_t pos = lo;
    if (after == HWND_BOTTOM) {
        pos = hi;
    } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        auto it = std::find(list->begin(), list->end(), after);
        // Directly behind the given sibling, or at the front of the band if it is not in the list.
        // The clamp then holds the band: a normal window asked to follow the first of two topmost
        // ones gets 1, raised to 2.
        pos = it == list->end() ? lo : static_cast<size_t>(it - list->begin()) + 1;
        pos = std::clamp(pos, lo, hi);
    }
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(pos), w.hwnd);
}

void bring_to_top(Window& w)
{
    link_in_z_order(w, HWND_TOP);
    if (w.is_child())
        return;
    // Owned windows stay in front of their owner.
    std::vector<HWND> owned;
    // Collected first because the recursive calls reorder this very list, which would upset the
    // iteration.
    for (HWND h : desktop()->children)
        if (Window* o = find_window(h); o && o->owner == w.hwnd)
            owned.push_back(h);
    // Raised from back to front, so the owned windows keep their order: for A before B, B is
    // raised first and A then lands in front of it.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        if (Window* o = find_window(*it))
            bring_to_top(*o);
}

void place_window(Window& w, const gdi::Rect& window_rect)
{
    const HWND hwnd = w.hwnd;
    const gdi::Point origin = parent_origin(w);
    w.window_rect = window_rect;
    // The procedure sees the rectangle in the parent's client coordinates; its answer is converted
    // back to screen coordinates below.
    RECT r = to_RECT(window_rect.offset(-origin.x, -origin.y));
    send(w, WM_NCCALCSIZE, FALSE, FarFromPtr(&r));
    Window* alive = find_window(hwnd);
    if (!alive)
        return;
    gdi::Rect client = to_rect(r).offset(origin.x, origin.y);
    // Whatever the procedure answers, the client area stays inside the window. If nothing is left,
    // it becomes an empty rectangle at the window's top left corner, which still gives the
    // children a defined origin.
    client = client.intersected(alive->window_rect);
    if (client.empty())
        client = {alive->window_rect.left, alive->window_rect.top, alive->window_rect.left, alive->window_rect.top};
    // Children follow the client corner, not the window's: a corner going from (10, 20) to (15,
    // 20) shifts them by 5 and 0, and a resize that leaves the corner alone does not move them.
    const int dx = client.left - alive->client_rect.left;
    const int dy = client.top - alive->client_rect.top;
    alive->client_rect = client;
    alive->update.intersect(client);
    if (dx || dy)
        offset_children(*alive, dx, dy);
}

// Takes a handle rather than a Window because an earlier message may have destroyed the window.
void send_size(HWND hwnd)
{
    if (Window* w = find_window(hwnd)) {
        const gdi::Rect& cr = w->client_rect;
        send(*w, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(cr.width()), static_cast<WORD>(cr.height())));
    }
}

void send_move(HWND hwnd)
{
    if (Window* w = find_window(hwnd)) {
        // For a child whose client area starts at 110 in a parent whose client area starts at 100,
        // the x sent is 10.
        const gdi::Point origin = parent_origin(*w);
        const gdi::Rect& cr = w->client_rect;
        send(*w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(cr.left - origin.x), static_cast<WORD>(cr.top - origin.y)));
    }
}

void show(Window& w, Activate how)
{
    const HWND hwnd = w.hwnd;
    // A window already visible gets no second WM_SHOWWINDOW, but can still be activated below.
    if (!(w.style & WS_VISIBLE)) {
        send(w, WM_SHOWWINDOW, TRUE, 0);
        if (Window* alive = find_window(hwnd)) {
            ExposeGuard guard(*alive);
            alive->style |= WS_VISIBLE;
        }
    }
    if (Window* alive = find_window(hwnd); alive && how == Activate::Yes && !alive->is_child())
        activate(alive, ActivatedBy::Call);
}

void hide(Window& w)
{
    if (!(w.style & WS_VISIBLE))
        return;
    const HWND hwnd = w.hwnd;
    send(w, WM_SHOWWINDOW, FALSE, 0);
    // Runs while the window still counts as visible; the bit is cleared only afterwards. Both this
    // step and the message before it can end the window's life, hence the two lookups.
    if (Window* alive = find_window(hwnd))
        window_going(*alive);
    if (Window* still = find_window(hwnd)) {
        ExposeGuard guard(*still);
        still->style &= ~WS_VISIBLE;
    }
}

// The flags SetWindowPos knows; the others (a frame drawn anew, owned windows left behind)
// it does not do yet.
constexpr UINT kSetWindowPosFlags =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_HIDEWINDOW;

}  // namespace user

using namespace user;

BOOL WINAPI ShowWindow(HWND hwnd, int cmd)
{
    kernel::ApiCall call("ShowWindow", kernel::Hnd{hwnd}, cmd);
    Window* w = find_window(hwnd);
    if (!w || is_desktop(*w))
        return call.ret(FALSE);
    // Read before the switch, since showing and hiding change the bit and may destroy the window.
    // The result tells the earlier visibility, not success.
    const BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (cmd) {
    case SW_HIDE: hide(*w); break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: show(*w, Activate::No); break;
    case SW_SHOWNORMAL:
    case SW_SHOW:
    case SW_RESTORE: show(*w, Activate::Yes); break;
    default:
        // Minimised and maximised windows are not modelled.
        kernel::fixme("ShowWindow: show command " + std::to_string(cmd) + " not supported");
        return call.ret(FALSE);
    }
    return call.ret(was);
}

HWND WINAPI SetParent(HWND hwnd, HWND parent)
{
    kernel::ApiCall call("SetParent", kernel::Hnd{hwnd}, kernel::Hnd{parent});
    if (call.fail())
        return call.ret_handle(HWND(0));
    Window* w = find_window(hwnd);
    // A null parent means the desktop, which makes the window's parent the desktop's list of
    // top-levels.
    Window* np = parent ? find_window(parent) : desktop();
    // A new parent inside the window itself would turn the tree into a loop, and the recursive
    // walks would not end.
    if (!w || !np || is_desktop(*w) || is_descendant(*w, *np))
        return call.ret_handle(HWND(0));
    Window* op = parent_of(*w);
    const HWND previous = w->is_child() ? w->parent : w->owner;
    {
        ExposeGuard guard(*w);
        guard.moved();
        const gdi::Point old_origin = op ? gdi::Point{op->client_rect.left, op->client_rect.top} : gdi::Point{};
        // Unlink, change the parent, link: both helpers find their list through the parent field,
        // so another order would edit the wrong list.
        unlink_from_parent(*w);
        w->parent = np->hwnd;
        link_in_z_order(*w, HWND_TOP);
        // Keeps the window's offset from its parent's client corner. From a parent at (100, 50) to
        // one at (300, 80), a window at (110, 60) goes to (310, 90).
        const gdi::Rect moved = w->window_rect.offset(np->client_rect.left - old_origin.x,
                                                      np->client_rect.top - old_origin.y);
        place_window(*w, moved);
    }
    refresh_dcs();
    return call.ret_handle(previous);
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable)
{
    kernel::ApiCall call("EnableWindow", kernel::Hnd{hwnd}, enable);
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(FALSE);
    const BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Already in the wanted state: no WM_ENABLE is sent. The result is whether the window was
    // disabled before, here as below.
    if (bool(enable) == !was_disabled)
        return call.ret(was_disabled);
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window cannot keep the keyboard or the mouse.
        if (Window* f = find_window(focus_window()); f && is_descendant(*w, *f))
            set_focus(nullptr);
        if (Window* c = find_window(GetCapture()); c && is_descendant(*w, *c))
            ReleaseCapture();
    }
    if (Window* alive = find_window(hwnd))
        send(*alive, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return call.ret(was_disabled);
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    kernel::ApiCall call("SetWindowPos", kernel::Hnd{hwnd}, kernel::Hnd{after}, x, y, cx, cy, kernel::Hex{flags});
    if (call.fail() || kernel::unknown_flags("SetWindowPos", flags, kSetWindowPosFlags))
        return call.ret(FALSE);
    Window* w = find_window(hwnd);
    if (!w || is_desktop(*w))
        return call.ret(FALSE);
    // The sibling is checked before anything changes, so a bad one leaves the window untouched.
    if (!(flags & SWP_NOZORDER) && after != HWND_TOP && after != HWND_BOTTOM && after != HWND_TOPMOST &&
        after != HWND_NOTOPMOST) {
        Window* a = find_window(after);
        if (!a || a->parent != w->parent || a == w)
            return call.ret(FALSE);
    }
    const gdi::Point origin = parent_origin(*w);
    gdi::Rect rect = w->window_rect;
    // Coordinates count as signed 16-bit values, so 65535 means -1. The offset is the distance
    // from the present corner and keeps the size.
    if (!(flags & SWP_NOMOVE))
        rect = rect.offset(static_cast<int16_t>(x) + origin.x - rect.left, static_cast<int16_t>(y) + origin.y - rect.top);
    if (!(flags & SWP_NOSIZE)) {
        // Negative sizes become 0, so the right and bottom edges never lie before the left and top
        // ones.
        rect.right = rect.left + std::max(0, static_cast<int>(static_cast<int16_t>(cx)));
        rect.bottom = rect.top + std::max(0, static_cast<int>(static_cast<int16_t>(cy)));
    }
    // Compared now because place_window overwrites the old rectangle; the flags later decide which
    // messages go out.
    const bool moved = rect.left != w->window_rect.left || rect.top != w->window_rect.top;
    const bool sized = rect.width() != w->window_rect.width() || rect.height() != w->window_rect.height();
    if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE))
        window_going(*w);
    w = find_window(hwnd);
    if (!w)
        return call.ret(FALSE);
    {
        ExposeGuard guard(*w);
        if (flags & SWP_NOREDRAW)
            guard.suppress();
        if (!(flags & SWP_NOZORDER)) {
            // The topmost bit must be set or cleared before linking, which reads it to choose the
            // band.
            if (after == HWND_TOPMOST)
                w->ex_style |= WS_EX_TOPMOST;
            else if (after == HWND_NOTOPMOST)
                w->ex_style &= ~WS_EX_TOPMOST;
            // These three bring owned windows along; HWND_BOTTOM or a sibling moves this window
            // alone.
            if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST)
                bring_to_top(*w);
            else
                link_in_z_order(*w, after);
        }
        if (moved || sized) {
            guard.moved();
            place_window(*w, rect);
        }
        if (Window* alive = find_window(hwnd)) {
            if (flags & SWP_SHOWWINDOW)
                alive->style |= WS_VISIBLE;
            if (flags & SWP_HIDEWINDOW)
                alive->style &= ~WS_VISIBLE;
        }
    }
    // Sent after the guard's scope has closed, when order, rectangles and visibility are final, so
    // the procedure can query them or call back in here.
    if (sized)
        send_size(hwnd);
    if (moved)
        send_move(hwnd);
    w = find_window(hwnd);
    if (w && !(flags & SWP_NOACTIVATE) && !w->is_child() && is_visible(*w))
        activate(w, ActivatedBy::Call);
    return call.ret(TRUE);
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    kernel::ApiCall call("MoveWindow", kernel::Hnd{hwnd}, x, y, width, height, repaint);
    if (call.fail())
        return call.ret(FALSE);
    // With SWP_NOZORDER set, the 0 passed as the window to follow is ignored.
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return call.ret(SetWindowPos(hwnd, 0, x, y, width, height, flags));
}

void WINAPI GetWindowRect(HWND hwnd, LPRECT rect)
{
    kernel::ApiCall call("GetWindowRect", kernel::Hnd{hwnd});
    if (!rect)
        return;
    Window* w = find_window(hwnd);
    *rect = w ? to_RECT(w->window_rect) : RECT{};
}

void WINAPI GetClientRect(HWND hwnd, LPRECT rect)
{
    kernel::ApiCall call("GetClientRect", kernel::Hnd{hwnd});
    if (!rect)
        return;
    Window* w = find_window(hwnd);
    *rect = w ? to_RECT({0, 0, w->client_rect.width(), w->client_rect.height()}) : RECT{};
}

void WINAPI ClientToScreen(HWND hwnd, LPPOINT pt)
{
    kernel::ApiCall call("ClientToScreen", kernel::Hnd{hwnd});
    Window* w = find_window(hwnd);
    if (!w || !pt)
        return;
    // The sum is cut to signed 16 bits, the range of a POINT field here.
    pt->x = static_cast<int16_t>(pt->x + w->client_rect.left);
    pt->y = static_cast<int16_t>(pt->y + w->client_rect.top);
}

void WINAPI ScreenToClient(HWND hwnd, LPPOINT pt)
{
    kernel::ApiCall call("ScreenToClient", kernel::Hnd{hwnd});
    Window* w = find_window(hwnd);
    if (!w || !pt)
        return;
    pt->x = static_cast<int16_t>(pt->x - w->client_rect.left);
    pt->y = static_cast<int16_t>(pt->y - w->client_rect.top);
}

namespace {

// The deepest visible, enabled window whose rectangle holds the point.
Window* enabled_child_at(Window& parent, int x, int y)
{
    // Children count only within the parent's client area, even where their own rectangles reach
    // beyond it.
    if (!parent.client_rect.contains(x, y))
        return nullptr;
    // The list runs front to back, so the first hit wins. Hidden and disabled children are passed
    // over, leaving the point to a sibling behind or to the parent.
    for (HWND h : parent.children) {
        Window* c = find_window(h);
        if (!c || !(c->style & WS_VISIBLE) || !is_enabled(*c) || !c->window_rect.contains(x, y))
            continue;
        Window* deeper = enabled_child_at(*c, x, y);
        return deeper ? deeper : c;
    }
    return nullptr;
}

}  // namespace

HWND WINAPI WindowFromPoint(POINT pt)
{
    kernel::ApiCall call("WindowFromPoint", pt.x, pt.y);
    Window* d = desktop();
    for (HWND h : d->children) {
        Window* w = find_window(h);
        if (!w || !(w->style & WS_VISIBLE) || !w->window_rect.contains(pt.x, pt.y))
            continue;
        // A disabled top-level lets the point through to the windows behind it, and at last to the
        // desktop.
        if (!is_enabled(*w))
            continue;
        Window* c = enabled_child_at(*w, pt.x, pt.y);
        return call.ret_handle(c ? c->hwnd : w->hwnd);
    }
    return call.ret_handle(d->hwnd);
}
