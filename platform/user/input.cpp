// Input: display events become mouse and keyboard messages; key state, cursor and capture.
#include "input.h"

#include <cstdlib>

#include "class.h"
#include "desktop_requests.h"
#include "desktop_windows.h"
#include "focus.h"
#include "geometry.h"
#include "platform/base/clock.h"
#include "platform/display/display.h"
#include "platform/kernel/api_call.h"
#include "queue.h"
#include "send.h"
#include "state.h"
#include "window.h"

namespace user {

namespace {

// Turns display events into posted mouse and keyboard messages, and keeps the key, cursor, capture
// and last-click state in one InputState shared with the API calls at the end. handle_input passes
// each event to mouse_event, key_event or a desktop handler; a mouse event goes to the capture
// window or to the one target_at finds. Moves the platform makes itself wait as pending events or
// as an owed check until process_pending_input runs. Hit tests, cursor and activation messages run
// window procedures on the way, so mouse_event finds its target again by handle after the last
// two.
InputState& input() { return state().input; }

POINT clamp_to_screen(int x, int y)
{
    // Right and bottom are exclusive, so on a 640-wide screen x = 700 becomes 639. The inner max
    // keeps the upper bound from falling below the lower one on an empty screen, which std::clamp
    // does not allow.
    const gdi::Rect s = screen_bounds();
    x = std::clamp(x, s.left, std::max(s.left, s.right - 1));
    y = std::clamp(y, s.top, std::max(s.top, s.bottom - 1));
    return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Where the pointer rests before its first event: the display's word for it, else the middle.
void ensure_cursor()
{
    // The display is asked only until a position is known; asking again would overwrite the one
    // tracked from events.
    if (input().cursor_known)
        return;
    const gdi::Rect s = screen_bounds();
    const display::Display* d = display::current();
    const std::optional<surface::Point> at = d ? d->cursor_position() : std::nullopt;
    input().cursor = at ? clamp_to_screen(at->x, at->y)
                        : POINT{static_cast<int16_t>(s.width() / 2), static_cast<int16_t>(s.height() / 2)};
    input().cursor_known = true;
}

void show_cursor_state()
{
    // The pointer shows when the count is not negative and there is a picture, so SetCursor(0)
    // hides it even at a count of 0. Callers run this after changing any of the three fields.
    if (display::Display* d = display::current())
        d->set_cursor_visible(input().show_count >= 0 && (input().system_arrow || input().shape != 0));
}

// In a key's byte 0x80 means held and 0x01 is the toggle that flips on each fresh press.
bool key_down(WPARAM vk) { return (input().keys[vk & 0xFF] & 0x80) != 0; }

WPARAM mouse_key_flags()
{
    // Reads the key table, which mouse_event updates first: a left press therefore carries
    // MK_LBUTTON and its release does not.
    WPARAM f = 0;
    if (key_down(VK_LBUTTON))
        f |= MK_LBUTTON;
    if (key_down(VK_RBUTTON))
        f |= MK_RBUTTON;
    if (key_down(VK_MBUTTON))
        f |= MK_MBUTTON;
    if (key_down(VK_SHIFT))
        f |= MK_SHIFT;
    if (key_down(VK_CONTROL))
        f |= MK_CONTROL;
    return f;
}

struct Target {
    Window* w = nullptr;
    LRESULT hit = HTNOWHERE;
};

LRESULT ask_hit(Window& w, POINT pt)
{
    return send(w, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

// The window under the point as Windows picks it: the frontmost top-level, then down through
// enabled visible children, passing over any that answer HTTRANSPARENT. On a desktop window
// (in != 0) the desktop has picked the top-level already: the one it shows.
Target target_at(POINT pt, display::WindowId in)
{
    // A copy, because the hit tests sent below run window procedures that may change the list of
    // children.
    std::vector<HWND> tops = desktop()->children;
    if (in) {
        const Window* shown = window_on_desktop(in);
        // With no window found the list is empty, and the search ends at the desktop with
        // HTNOWHERE.
        tops.assign(shown ? 1 : 0, shown ? shown->hwnd : HWND(0));
    }
    for (HWND h : tops) {
        Window* top = find_window(h);
        if (!top || !(top->style & WS_VISIBLE) || !top->window_rect.contains(pt.x, pt.y))
            continue;
        // A disabled top-level ends the search, so a click on it does not fall through to the
        // window behind. A disabled child is merely skipped further down, which leaves the point
        // to its parent.
        if (!is_enabled(*top))
            return {top, HTERROR};
        LRESULT hit = ask_hit(*top, pt);
        if (hit == HTTRANSPARENT)
            continue;
        Target t{top, hit};
        // Goes one level deeper per pass while the answer is HTCLIENT. A frame answer such as
        // HTCAPTION, or no child that takes the point, makes the current window the target.
        while (t.hit == HTCLIENT && t.w) {
            Window* found = nullptr;
            LRESULT found_hit = HTNOWHERE;
            std::vector<HWND> kids = t.w->children;
            for (HWND k : kids) {
                Window* c = find_window(k);
                if (!c || !(c->style & WS_VISIBLE) || !is_enabled(*c) || !c->window_rect.contains(pt.x, pt.y))
                    continue;
                LRESULT ch = ask_hit(*c, pt);
                if (ch == HTTRANSPARENT)
                    continue;
                found = c;
                found_hit = ch;
                break;
            }
            if (!found)
                break;
            t = {found, found_hit};
        }
        if (t.w)
            return t;
    }
    return {desktop(), in ? HTNOWHERE : HTCLIENT};
}

UINT button_message(display::Button b, bool down)
{
    switch (b) {
    case display::Button::Left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case display::Button::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case display::Button::Middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return WM_LBUTTONDOWN;
}

WPARAM button_vk(display::Button b)
{
    switch (b) {
    case display::Button::Left: return VK_LBUTTON;
    case display::Button::Right: return VK_RBUTTON;
    case display::Button::Middle: return VK_MBUTTON;
    }
    return VK_LBUTTON;
}

bool is_double_click(const Window& w, UINT msg, POINT pt, uint32_t time, bool client)
{
    // Only client clicks depend on CS_DBLCLKS; frame clicks can double whatever the class says.
    // Comparing the message keeps a left press followed by a right one from pairing.
    if (client && !(w.cls && (w.cls->wc.style & CS_DBLCLKS)))
        return false;
    const LastClick& c = input().last_click;
    return c.valid && c.hwnd == w.hwnd && c.message == msg && within_double_click(c.pt, c.time, pt, time);
}

// Who made a mouse event: the display, or the platform (SetCursorPos, a window that came to lie
// under the cursor), whose moves are heard even where the pointer stays.
enum class Source : uint8_t { Display, Platform };

// under: the window under the point when the caller has already asked, with its hit-test code.
void mouse_event(const display::InputEvent& ev, Source source, const Target* under = nullptr)
{
    ensure_cursor();
    // Platform moves name no desktop window, so they reuse the one remembered here.
    if (source == Source::Display)
        input().pointer_window = ev.window;
    const POINT pt = clamp_to_screen(ev.x, ev.y);
    // SetCursorPos stores the new position before its event is handled, so comparing positions
    // alone would drop that move.
    const bool moved = source == Source::Platform || pt.x != input().cursor.x || pt.y != input().cursor.y;
    input().cursor = pt;
    using Kind = display::InputEvent::Kind;
    if (ev.kind == Kind::MouseMove && !moved)
        return;   // no motion, no message
    const bool down = ev.kind == Kind::ButtonDown;
    UINT msg = WM_MOUSEMOVE;
    if (ev.kind != Kind::MouseMove) {
        msg = button_message(ev.button, down);
        uint8_t& key = input().keys[button_vk(ev.button)];
        // From 0x00 a press gives 0x81, the release 0x01, and the next press 0x80: held and toggle
        // change independently.
        key = down ? static_cast<uint8_t>((key | 0x80) ^ 0x01) : static_cast<uint8_t>(key & ~0x80);
    }

    Target t;
    Window* capture = find_window(input().capture);
    // The capture window gets everything as client input, with no hit test and no WM_SETCURSOR. If
    // its handle no longer finds a window, the normal search applies.
    if (capture) {
        t = {capture, HTCLIENT};
    } else {
        t = under ? *under : target_at(pt, input().pointer_window);
        // Only the handle is kept across WM_SETCURSOR, since its handler may destroy the window.
        const HWND hwnd = t.w->hwnd;
        input().under = hwnd;
        send(*t.w, WM_SETCURSOR, hwnd, MAKELPARAM(static_cast<WORD>(t.hit), msg));
        t.w = find_window(hwnd);
        if (!t.w)
            return;
    }
    if (t.hit == HTERROR || t.hit == HTNOWHERE)
        return;   // a disabled window takes no input; the cursor message already said so
    if (down && !capture && !is_desktop(*t.w)) {
        const HWND hwnd = t.w->hwnd;
        Window& top = top_level_of(*t.w);
        if (top.hwnd != active_window()) {
            // The window under the point decides for its top-level. MA_NOACTIVATE passes the click
            // on without activation; MA_ACTIVATEANDEAT activates and drops the click, though the
            // key table already shows the button held.
            const LRESULT how = send(*t.w, WM_MOUSEACTIVATE, top.hwnd, MAKELPARAM(static_cast<WORD>(t.hit), msg));
            if (how != MA_NOACTIVATE)
                if (Window* alive_top = find_window(top.hwnd))
                    activate(alive_top, ActivatedBy::Click);
            if (how == MA_ACTIVATEANDEAT)
                return;
        }
        t.w = find_window(hwnd);
        if (!t.w)
            return;
    }
    const bool client = t.hit == HTCLIENT;
    if (down) {
        if (is_double_click(*t.w, msg, pt, ev.time_ms, client)) {
            // The offset is the same for the three buttons: WM_LBUTTONDOWN 0x201 becomes 0x203,
            // WM_RBUTTONDOWN 0x204 becomes 0x206. Clearing valid makes a third quick press a
            // single click again.
            msg = static_cast<UINT>(msg + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN));
            input().last_click.valid = false;
        } else {
            input().last_click = {t.w->hwnd, msg, ev.time_ms, pt, true};
        }
    }
    if (client) {
        // Under capture the point may lie outside the client area: x = 110 with the client edge at
        // 120 gives -10, sent as 0xFFF6.
        const int cx = pt.x - t.w->client_rect.left;
        const int cy = pt.y - t.w->client_rect.top;
        post_input(t.w->hwnd, msg, mouse_key_flags(), MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy)), pt,
                   ev.time_ms);
    } else {
        // Frame messages lie a fixed distance below the client ones: 0x200 - 0xA0 = 0x160, so
        // WM_LBUTTONDOWN 0x201 becomes WM_NCLBUTTONDOWN 0xA1. They carry the hit code and screen
        // coordinates.
        const UINT nc = static_cast<UINT>(msg - (WM_MOUSEMOVE - WM_NCMOUSEMOVE));
        post_input(t.w->hwnd, nc, static_cast<WPARAM>(t.hit),
                   MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)), pt, ev.time_ms);
    }
}

void key_event(const display::InputEvent& ev)
{
    const WPARAM vk = ev.vk & 0xFF;
    const bool down = ev.kind == display::InputEvent::Kind::KeyDown;
    // Read before the table changes: it tells auto-repeat from a fresh press, so repeats leave the
    // toggle alone, and it feeds bit 30 of lParam.
    const bool was_down = key_down(vk);
    uint8_t& key = input().keys[vk];
    if (down)
        key = static_cast<uint8_t>(was_down ? (key | 0x80) : ((key | 0x80) ^ 0x01));
    else
        key = static_cast<uint8_t>(key & ~0x80);

    // When Alt itself is released the table already shows it up; testing vk still makes that
    // release a WM_SYSKEYUP.
    const bool alt = key_down(VK_MENU) || (vk == VK_MENU);
    // Ctrl+Esc belongs to the system: it asks the active window for the task list and never
    // reaches the keyboard focus as an Escape.
    if (down && vk == VK_ESCAPE && key_down(VK_CONTROL) && !alt) {
        ensure_cursor();
        if (const HWND active = active_window())
            post_input(active, WM_SYSCOMMAND, SC_TASKLIST, 0, input().cursor, ev.time_ms);
        return;
    }
    // Alt with Ctrl held yields ordinary key messages.
    bool sys = (alt && !key_down(VK_CONTROL)) || vk == VK_F10;
    HWND target = focus_window();
    if (!target) {
        // With no focus the active window hears the keys, as system keys.
        target = active_window();
        sys = true;
    }
    if (!target)
        return;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // The repeat count stays 1, as each repeat is posted separately. Bit 29 is Alt, 30 the earlier
    // state, 31 the release: a held key repeating gives 0x40000001, its release 0xC0000001.
    uint32_t lp = 1;
    if (alt)
        lp |= 1u << 29;
    if (down ? was_down : true)
        lp |= 1u << 30;
    if (!down)
        lp |= 1u << 31;
    ensure_cursor();
    post_input(target, msg, vk, static_cast<LPARAM>(lp), input().cursor, ev.time_ms);
    if (down) {
        // Keeps the display's character beside the message fields, so last_key_char can match them
        // later. Only the newest 32 stay.
        input().key_records.push_back(KeyRecord{target, msg, vk, static_cast<LPARAM>(lp), ev.time_ms, ev.ch});
        if (input().key_records.size() > 32)
            input().key_records.pop_front();
    }
}

// What a key types when no display event says: plain letters, digits and the control keys.
uint8_t char_for_key(WPARAM vk)
{
    const bool shift = key_down(VK_SHIFT);
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<uint8_t>(shift ? vk : vk - 'A' + 'a');
    // A shifted digit falls through to 0, meaning no character is known.
    if (vk >= '0' && vk <= '9' && !shift)
        return static_cast<uint8_t>(vk);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    case VK_TAB: return '\t';
    }
    return 0;
}

}  // namespace

void handle_input(const display::InputEvent& ev)
{
    using Kind = display::InputEvent::Kind;
    switch (ev.kind) {
    case Kind::MouseMove:
    case Kind::ButtonDown:
    case Kind::ButtonUp: mouse_event(ev, Source::Display); break;
    case Kind::KeyDown:
    case Kind::KeyUp: key_event(ev); break;
    case Kind::CloseRequest: close_request(ev.window, ev.time_ms); break;
    case Kind::ScreenResized: screen_resized(); break;
    case Kind::Exposed: desktop_exposed(ev.window); break;
    case Kind::Moved: desktop_moved(ev.window, ev.x, ev.y); break;
    case Kind::Activated: desktop_activated(ev.window); break;
    }
}

bool within_double_click(POINT first_pt, uint32_t first_time, POINT pt, uint32_t time)
{
    constexpr uint32_t kDoubleClickMs = 500;   // the longest time between the two presses
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. The
    // metrics are full widths, so half is allowed to either side.
    return time - first_time <= kDoubleClickMs &&
           std::abs(pt.x - first_pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(pt.y - first_pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// Only a flag: several changes share one hit test, and no window procedure runs in the middle of a
// change.
void note_layout_change() { input().under_check_owed = true; }

void process_pending_input()
{
    while (!input().pending.empty()) {
        // Copied and removed before handling, since a handler may call SetCursorPos and append
        // another event, which this loop then takes too.
        display::InputEvent ev = input().pending.front();
        input().pending.pop_front();
        mouse_event(ev, Source::Platform);
    }
    if (!input().under_check_owed)
        return;
    // Cleared before the hit test, so a layout change made by a window procedure during it earns a
    // new check.
    input().under_check_owed = false;
    // As in Windows, a window that comes to lie under the cursor hears of it at once, as a move
    // to where the mouse rests, though the mouse itself did not move.
    ensure_cursor();
    const Target t = target_at(input().cursor, input().pointer_window);
    if (t.w->hwnd == input().under)
        return;
    display::InputEvent ev;
    ev.kind = display::InputEvent::Kind::MouseMove;
    ev.x = input().cursor.x;
    ev.y = input().cursor.y;
    ev.time_ms = base::clock().now_ms();
    // Handing over the target spares the windows a second round of WM_NCHITTEST.
    mouse_event(ev, Source::Platform, &t);
}

bool last_key_char(const MSG& msg, uint8_t& ch)
{
    // Newest first, and all five fields must match. A recorded 0 still returns true; only the
    // fallback treats 0 as failure.
    for (auto it = input().key_records.rbegin(); it != input().key_records.rend(); ++it)
        if (it->hwnd == msg.hwnd && it->message == msg.message && it->wParam == msg.wParam &&
            it->lParam == msg.lParam && it->time == msg.time) {
            ch = it->ch;
            return true;
        }
    ch = char_for_key(msg.wParam);
    return ch != 0;
}

POINT cursor_pos()
{
    ensure_cursor();
    return input().cursor;
}

void use_system_arrow()
{
    input().system_arrow = true;
    // With shape at 0 the arrow shows through system_arrow alone, and the next SetCursor reports 0
    // as the previous cursor.
    input().shape = 0;
    show_cursor_state();
}

}  // namespace user

using namespace user;

int WINAPI GetKeyState(int vk)
{
    kernel::ApiCall call("GetKeyState", vk);
    const uint8_t s = input().keys[static_cast<size_t>(vk) & 0xFF];
    // A pressed key has the sign bit of the 16-bit result set.
    return call.ret(static_cast<int>(static_cast<int16_t>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01))));
}

int WINAPI GetAsyncKeyState(int vk)
{
    kernel::ApiCall call("GetAsyncKeyState", vk);
    const uint8_t s = input().keys[static_cast<size_t>(vk) & 0xFF];
    // Same table as GetKeyState, but the toggle bit is left out.
    return call.ret(static_cast<int>(static_cast<int16_t>((s & 0x80) ? 0x8000 : 0)));
}

void WINAPI GetCursorPos(LPPOINT pt)
{
    kernel::ApiCall call("GetCursorPos");
    if (!pt)
        return;
    *pt = cursor_pos();
    call.out("pt", std::to_string(pt->x) + "," + std::to_string(pt->y));
}

void WINAPI SetCursorPos(int x, int y)
{
    kernel::ApiCall call("SetCursorPos", x, y);
    ensure_cursor();
    const POINT pt = clamp_to_screen(static_cast<int16_t>(x), static_cast<int16_t>(y));
    // Setting the position it already has queues no move.
    if (pt.x == input().cursor.x && pt.y == input().cursor.y)
        return;
    if (display::Display* d = display::current())
        d->warp_cursor(pt.x, pt.y);
    // GetCursorPos sees the new place at once; the WM_MOUSEMOVE that tells the windows comes
    // through the queue like one the user made.
    input().cursor = pt;
    display::InputEvent ev;
    ev.kind = display::InputEvent::Kind::MouseMove;
    ev.x = pt.x;
    ev.y = pt.y;
    ev.time_ms = base::clock().now_ms();
    input().pending.push_back(ev);
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    kernel::ApiCall call("SetCursor", kernel::Hnd{cursor});
    const HCURSOR previous = input().system_arrow ? HCURSOR(0) : input().shape;
    input().system_arrow = false;
    input().shape = cursor;
    show_cursor_state();
    return call.ret_handle(previous);
}

int WINAPI ShowCursor(BOOL show)
{
    kernel::ApiCall call("ShowCursor", show);
    // Calls nest: two hides from 0 give -2, and it takes two shows to bring the pointer back.
    input().show_count += show ? 1 : -1;
    show_cursor_state();
    return call.ret(input().show_count);
}

HWND WINAPI SetCapture(HWND hwnd)
{
    kernel::ApiCall call("SetCapture", kernel::Hnd{hwnd});
    const HWND previous = find_window(input().capture) ? input().capture : 0;
    // An unknown handle or the desktop leaves the present capture in place.
    if (Window* w = find_window(hwnd); w && !is_desktop(*w))
        input().capture = hwnd;
    return call.ret_handle(previous);
}

void WINAPI ReleaseCapture(void)
{
    kernel::ApiCall call("ReleaseCapture");
    input().capture = 0;
}

HWND WINAPI GetCapture(void)
{
    kernel::ApiCall call("GetCapture");
    // A capture handle whose window is gone reads as 0.
    return call.ret_handle(find_window(input().capture) ? input().capture : HWND(0));
}

void WINAPI MessageBeep(UINT type)
{
    kernel::ApiCall call("MessageBeep", kernel::Hex{type});
    base::trace::note("beep");
}
