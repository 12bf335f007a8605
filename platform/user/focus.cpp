// Focus and activation: SetFocus, SetActiveWindow and the messages that announce them.
#include "focus.h"

#include "platform/kernel/api_call.h"
#include "desktop_windows.h"
#include "expose.h"
#include "send.h"
#include "state.h"
#include "window.h"
#include "winpos.h"

namespace user {

namespace {

// Moves activation and keyboard focus between windows and sends the messages that announce it.
// SetFocus and SetActiveWindow go through activate for the top-level window, and SetFocus then
// calls set_focus for the window itself. Both facts live in the shared state returned here: active
// for the top-level, keyboard for the focus. Handlers run by a send may destroy windows or move
// the focus, so activate_impl and set_focus carry handles across sends and look the window up
// again.
FocusState& focus() { return state().focus; }

// One disabled or dying ancestor below the desktop is enough to bar the whole subtree.
bool can_take_focus(const Window& w)
{
    for (const Window* cur = &w; cur && !is_desktop(*cur); cur = parent_of(*cur))
        if (!is_enabled(*cur) || cur->destroying)
            return false;
    return true;
}

// Whether the window losing the activation may keep it by answering WM_NCACTIVATE with FALSE.
enum class Refusal : uint8_t { Heeded, Overruled };

// A null window deactivates the current one. The result tells whether the requested window is
// active at the end, since a handler may have activated another meanwhile.
bool activate_impl(Window* w, ActivatedBy by, Refusal refusal)
{
    const HWND new_hwnd = w ? w->hwnd : 0;
    if (new_hwnd == focus().active) {
        if (w) {
            {
                // The inner block ends the guard right after the raise, so exposure is settled
                // before the desktop is told.
                ExposeGuard guard(*w);
                bring_to_top(*w);
            }
            tell_desktop_active(*w);
        }
        return true;
    }
    if (w && (w->is_child() || w->destroying || is_desktop(*w)))
        return false;
    const HWND old_hwnd = focus().active;
    if (Window* old = find_window(old_hwnd)) {
        // A FALSE answer to WM_NCACTIVATE keeps the activation where it is.
        const LRESULT let_go = send(*old, WM_NCACTIVATE, FALSE, 0);
        old = find_window(old_hwnd);
        // A refusal counts only while the old window still exists and is not being destroyed.
        // activate_other overrules it, because the window it leaves is on its way out.
        if (!let_go && old && refusal == Refusal::Heeded && !old->destroying)
            return false;
        if (old)
            send(*old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(new_hwnd, 0));
        if (Window* still = find_window(old_hwnd); still && !new_hwnd)
            send(*still, WM_ACTIVATEAPP, FALSE, 0);
    }
    // Set before the new window gets its messages, so its handlers already see it as active.
    focus().active = new_hwnd;
    Window* now = find_window(new_hwnd);
    // Either no window was requested, which is success, or the requested one died while the old
    // one was being told, which is failure.
    if (!now) {
        focus().active = 0;
        if (focus().keyboard)
            set_focus(nullptr);
        return new_hwnd == 0;
    }
    // Announced only when no living window was active before, not on a switch between two windows.
    if (!old_hwnd || !find_window(old_hwnd))
        send(*now, WM_ACTIVATEAPP, TRUE, 0);
    if (Window* alive = find_window(new_hwnd)) {
        ExposeGuard guard(*alive);
        bring_to_top(*alive);
    }
    if (Window* alive = find_window(new_hwnd))
        send(*alive, WM_NCACTIVATE, TRUE, 0);
    if (Window* alive = find_window(new_hwnd))
        send(*alive, WM_ACTIVATE, by == ActivatedBy::Click ? WA_CLICKACTIVE : WA_ACTIVE, MAKELPARAM(old_hwnd, 0));
    // The keyboard belongs to the active window: focus left elsewhere is dropped.
    Window* active = find_window(focus().active);
    if (Window* f = find_window(focus().keyboard); f && active && &top_level_of(*f) != active)
        set_focus(nullptr);
    if (active)
        tell_desktop_active(*active);
    return focus().active == new_hwnd;
}

// Prefers the owner, then the first usable window among the desktop's children. Hidden, disabled
// and dying windows are passed over, as is the leaving window's own tree; null means nobody is
// left.
Window* next_active_candidate(const Window& leaving)
{
    auto usable = [&](const Window* c) {
        return c && !c->is_child() && !is_descendant(leaving, *c) && !c->destroying && is_visible(*c) &&
               is_enabled(*c) && !is_desktop(*c);
    };
    if (Window* o = leaving.owner ? find_window(leaving.owner) : nullptr; usable(o))
        return o;
    for (HWND h : desktop()->children)
        if (Window* c = find_window(h); usable(c))
            return c;
    return nullptr;
}

}  // namespace

// A stored handle whose window is gone reads as 0.
HWND focus_window() { return find_window(focus().keyboard) ? focus().keyboard : 0; }
HWND active_window() { return find_window(focus().active) ? focus().active : 0; }

bool activate(Window* w, ActivatedBy by) { return activate_impl(w, by, Refusal::Heeded); }

void activate_other(Window& leaving)
{
    activate_impl(next_active_candidate(leaving), ActivatedBy::Call, Refusal::Overruled);
}

void set_focus(Window* w)
{
    const HWND new_hwnd = w ? w->hwnd : 0;
    const HWND old_hwnd = focus_window();
    if (new_hwnd == old_hwnd)
        return;
    // Sent before the stored focus changes, so GetFocus in this handler still names the old
    // window.
    if (Window* old = find_window(old_hwnd))
        send(*old, WM_KILLFOCUS, new_hwnd, 0);
    if (new_hwnd && !find_window(new_hwnd))
        return;
    focus().keyboard = new_hwnd;
    if (Window* now = find_window(new_hwnd))
        send(*now, WM_SETFOCUS, old_hwnd, 0);
}

// Capture goes first, then focus, then activation. Focus passes from a child to its parent if that
// is visible and can take it, otherwise to nobody.
void window_going(Window& w)
{
    const HWND hwnd = w.hwnd;
    if (Window* c = find_window(GetCapture()); c && is_descendant(w, *c))
        ReleaseCapture();
    if (Window* f = find_window(focus().keyboard); f && is_descendant(w, *f)) {
        Window* p = w.is_child() ? parent_of(w) : nullptr;
        set_focus(p && !is_desktop(*p) && can_take_focus(*p) && is_visible(*p) ? p : nullptr);
    }
    // Looked up again because the focus messages above may have destroyed it.
    Window* alive = find_window(hwnd);
    if (alive && !alive->is_child() && focus().active == hwnd)
        activate_other(*alive);
}

}  // namespace user

using namespace user;

HWND WINAPI SetFocus(HWND hwnd)
{
    kernel::ApiCall call("SetFocus", kernel::Hnd{hwnd});
    const HWND previous = focus_window();
    if (!hwnd) {
        set_focus(nullptr);
        return call.ret_handle(previous);
    }
    Window* w = find_window(hwnd);
    if (!w || is_desktop(*w) || !can_take_focus(*w))
        return call.ret_handle(HWND(0));
    Window& top = top_level_of(*w);
    // The top-level must be active before its child gets the keyboard; if activation fails, so
    // does the call, with 0.
    if (top.hwnd != active_window() && !activate(&top, ActivatedBy::Call))
        return call.ret_handle(HWND(0));
    if (Window* alive = find_window(hwnd))
        set_focus(alive);
    return call.ret_handle(previous);
}

HWND WINAPI GetFocus(void)
{
    kernel::ApiCall call("GetFocus");
    return call.ret_handle(focus_window());
}

// A child handle stands for its top-level window. The previous active window is returned even when
// activation was refused.
HWND WINAPI SetActiveWindow(HWND hwnd)
{
    kernel::ApiCall call("SetActiveWindow", kernel::Hnd{hwnd});
    const HWND previous = active_window();
    Window* w = find_window(hwnd);
    if (!w || is_desktop(*w))
        return call.ret_handle(HWND(0));
    activate(&top_level_of(*w), ActivatedBy::Call);
    return call.ret_handle(previous);
}

HWND WINAPI GetActiveWindow(void)
{
    kernel::ApiCall call("GetActiveWindow");
    return call.ret_handle(active_window());
}
