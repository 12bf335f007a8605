// DefWindowProc's system keys and commands: Alt+F4, Alt+Space, Alt+Tab and Alt+Esc become
// WM_SYSCOMMAND for the top-level window, and each command gets its default answer.
#include "syscommand.h"

#include <algorithm>

#include "platform/base/ascii.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/fixme.h"
#include "class.h"
#include "focus.h"
#include "menu_popup.h"
#include "send.h"
#include "text.h"
#include "user.h"
#include "window.h"

namespace user {

namespace {

bool alt_held(LPARAM lParam) { return (static_cast<DWORD>(lParam) & (1u << 29)) != 0; }

// The command is the top-level window's, as the key would be if it held the keyboard itself.
void post_command(Window& w, WPARAM command, LPARAM lParam)
{
    PostMessage(top_level_of(w).hwnd, WM_SYSCOMMAND, command, lParam);
}

bool can_switch_to(const Window& c, const Window& from)
{
    return &c != &from && !c.is_child() && !is_desktop(c) && !c.destroying && is_visible(c) && is_enabled(c) &&
           !(c.cls && base::ascii_equal_nocase(c.cls->name, kMenuClass));
}

// The task's own windows are all there is to switch between. Next: the first window below this
// one takes over and this one goes to the bottom, so repeating visits every window; previous:
// the bottom window comes back up. A window that is not the active one only hands on.
void switch_window(Window& w, bool next)
{
    const std::vector<HWND> tops = desktop()->children;
    const auto self = std::find(tops.begin(), tops.end(), w.hwnd);
    if (self == tops.end())
        return;
    auto candidate = [&](HWND h) -> Window* {
        Window* c = find_window(h);
        return c && can_switch_to(*c, w) ? c : nullptr;
    };
    Window* target = nullptr;
    const size_t n = tops.size();
    if (next) {
        const size_t at = static_cast<size_t>(self - tops.begin());
        for (size_t k = 1; k < n && !target; ++k)
            target = candidate(tops[(at + k) % n]);
    } else {
        for (size_t k = n; k-- > 0 && !target;)
            target = candidate(tops[k]);
    }
    if (!target)
        return;
    const HWND leaving = w.hwnd;
    const bool was_active = active_window() == leaving;
    SetActiveWindow(target->hwnd);
    if (next && was_active && active_window() == target->hwnd)
        SetWindowPos(leaving, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

bool next_loop_message(MSG& msg, int filter_code)
{
    for (;;) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The quit belongs to the loop outside; a run that ended says so to every loop.
            if (!run_ended())
                PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (!CallMsgFilter(&msg, filter_code))
            return true;
    }
}

UINT as_client_mouse_message(UINT msg)
{
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST)
        return msg;
    if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMOUSEMOVE + (WM_MOUSELAST - WM_MOUSEFIRST))
        return msg + (WM_MOUSEFIRST - WM_NCMOUSEMOVE);
    return 0;
}

void system_key_down(Window& w, WPARAM vk, LPARAM lParam)
{
    if (!alt_held(lParam))
        return;
    switch (vk) {
    case VK_F4: post_command(w, SC_CLOSE, 0); break;
    case VK_TAB:
    case VK_ESCAPE: post_command(w, GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW, 0); break;
    }
}

void system_char(Window& w, WPARAM ch, LPARAM lParam)
{
    if (ch == ' ' && alt_held(lParam))
        post_command(w, SC_KEYMENU, ' ');
}

void nc_button_down(Window& w, WPARAM hit, LPARAM lParam)
{
    if (hit == HTSYSMENU)
        send(w, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
    else if (hit == HTCAPTION)
        send(w, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
}

void system_command(Window& w, WPARAM command, LPARAM lParam)
{
    const HWND hwnd = w.hwnd;
    switch (sys_command(command)) {
    case SC_CLOSE: send(w, WM_CLOSE, 0, 0); break;
    case SC_KEYMENU:
        // Alt+Space; other letters would name a menu bar's entries, and there are no menu bars.
        if (LOWORD(static_cast<DWORD>(lParam)) == ' ')
            track_system_menu(top_level_of(w).hwnd, OpenedBy::Keyboard);
        break;
    case SC_MOUSEMENU: track_system_menu(hwnd, OpenedBy::Mouse); break;
    case SC_MOVE:
        // The low bits say where the mouse took hold of the window; none: the keyboard moves it.
        if ((command & ~kSysCommandBits) == HTCAPTION)
            move_by_mouse(hwnd, POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                                      static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))});
        else
            move_by_keys(hwnd);
        break;
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW: switch_window(w, sys_command(command) == SC_NEXTWINDOW); break;
    case SC_SIZE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_RESTORE:
        // Sizes other than the created one are not modelled.
        kernel::fixme("DefWindowProc: system command " + std::to_string(sys_command(command)) + " not supported");
        break;
    }
    // SC_TASKLIST: there is no task list to show; SC_SCREENSAVE and SC_HOTKEY likewise do nothing.
}

}  // namespace user
