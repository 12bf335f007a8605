// The system menu's modal loop: it drops the menu down, follows the keys and the mouse until an
// entry is chosen or the menu is left, and posts the choice to the window as WM_SYSCOMMAND.
#include <algorithm>

#include "focus.h"
#include "input.h"
#include "menu.h"
#include "menu_popup.h"
#include "nonclient.h"
#include "syscommand.h"
#include "text.h"
#include "window.h"

namespace user {

namespace {

struct MenuLoop {
    HWND owner = 0;
    HMENU menu = 0;
    HWND popup = 0;
    bool by_mouse = false;
    bool button_held = false;   // the press that opened the menu has not been let go yet
    DWORD opened_at = 0;
    POINT opened_pt{};
    bool done = false;
    WPARAM command = 0;         // what to post once the menu is gone; 0: nothing
    LPARAM command_pos = 0;
};

bool choosable(const MenuItem& item) { return !(item.state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }

// A greyed entry is only highlighted: the menu stays open.
void choose(MenuLoop& l, int item, LPARAM pos)
{
    const MenuObject* m = find_menu(l.menu);
    if (!m || item < 0 || static_cast<size_t>(item) >= m->items.size())
        return;
    const MenuItem& entry = m->items[static_cast<size_t>(item)];
    if (!choosable(entry))
        return;
    l.command = entry.id;
    l.command_pos = pos;
    l.done = true;
}

// Up and Down go round the entries, over the separators.
void step(MenuLoop& l, int direction)
{
    const MenuObject* m = find_menu(l.menu);
    const int n = m ? static_cast<int>(m->items.size()) : 0;
    int i = menu_selection(l.popup);
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (direction > 0 ? 0 : n - 1) : ((i + direction) % n + n) % n;
        if (!(m->items[static_cast<size_t>(i)].state & MF_SEPARATOR)) {
            select_menu_item(l.popup, i);
            return;
        }
    }
}

// A letter chooses the one entry it underlines; when several share it, it only moves the
// highlight to the next of them.
void mnemonic(MenuLoop& l, uint8_t ch)
{
    const MenuObject* m = find_menu(l.menu);
    if (!m)
        return;
    std::vector<int> matches;
    const uint8_t want = upper_ansi(ch);
    for (size_t i = 0; i < m->items.size(); ++i)
        if (want && menu_item_mnemonic(m->items[i]) == want)
            matches.push_back(static_cast<int>(i));
    if (matches.empty()) {
        MessageBeep(0);
        return;
    }
    if (matches.size() == 1) {
        select_menu_item(l.popup, matches[0]);
        choose(l, matches[0], 0);
        return;
    }
    const auto next = std::upper_bound(matches.begin(), matches.end(), menu_selection(l.popup));
    select_menu_item(l.popup, next == matches.end() ? matches[0] : *next);
}

void on_key(MenuLoop& l, const MSG& msg)
{
    switch (msg.wParam) {
    case VK_UP: step(l, -1); return;
    case VK_DOWN: step(l, +1); return;
    case VK_RETURN:
        if (menu_selection(l.popup) < 0)
            l.done = true;
        else
            choose(l, menu_selection(l.popup), 0);
        return;
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT: l.done = true; return;
    case VK_MENU:
    case VK_F10:
        // A fresh press leaves the menu; the repeat of an Alt held since Alt+Space does not.
        if (!(static_cast<DWORD>(msg.lParam) & (1u << 30)))
            l.done = true;
        return;
    }
    TranslateMessage(&msg);   // a letter comes back as a character: a mnemonic
}

// Two presses on the box in quick succession close the window, as a double click there does.
bool second_press_on_box(const MenuLoop& l, const MSG& msg)
{
    const Window* owner = find_window(l.owner);
    return l.by_mouse && owner && system_menu_box(*owner).contains(msg.pt.x, msg.pt.y) &&
           within_double_click(l.opened_pt, l.opened_at, msg.pt, msg.time);
}

// None of the mouse messages reaches a window while the menu is open.
void on_mouse(MenuLoop& l, UINT message, const MSG& msg)
{
    const Window* popup = find_window(l.popup);
    const Window* owner = find_window(l.owner);
    if (!popup || !owner)
        return;
    const bool inside = popup->window_rect.contains(msg.pt.x, msg.pt.y);
    const bool on_box = system_menu_box(*owner).contains(msg.pt.x, msg.pt.y);
    const int item = menu_item_at(l.popup, msg.pt);
    switch (message) {
    case WM_MOUSEMOVE:
        if (inside)
            select_menu_item(l.popup, item);
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (inside) {
            select_menu_item(l.popup, item);
            return;
        }
        // A press outside leaves the menu; the press itself goes nowhere.
        l.done = true;
        if (second_press_on_box(l, msg))
            if (const MenuObject* m = find_menu(l.menu))
                choose(l, find_menu_item(*m, SC_CLOSE, MF_BYCOMMAND), 0);
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const bool dragged_off = l.button_held && !inside && !on_box;
        l.button_held = false;
        if (inside)
            choose(l, item, MAKELPARAM(static_cast<WORD>(msg.pt.x), static_cast<WORD>(msg.pt.y)));
        else if (dragged_off)
            l.done = true;
        return;
    }
    }
}

void handle(MenuLoop& l, const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: on_key(l, msg); return;
    case WM_CHAR:
    case WM_SYSCHAR: mnemonic(l, static_cast<uint8_t>(msg.wParam)); return;
    case WM_KEYUP:
    case WM_SYSKEYUP: return;
    }
    if (const UINT mouse = as_client_mouse_message(msg.message))
        on_mouse(l, mouse, msg);
    else
        DispatchMessage(&msg);
}

// The menu goes when its window, the owner or the menu does, or when another window takes over.
bool still_open(const MenuLoop& l)
{
    return !l.done && IsWindow(l.popup) && IsWindow(l.owner) && find_menu(l.menu) && GetActiveWindow() == l.owner;
}

// The system-menu box shows pressed while its menu is open.
void show_box_pressed(HWND hwnd, bool pressed)
{
    if (Window* w = find_window(hwnd); w && w->system_menu_open != pressed) {
        w->system_menu_open = pressed;
        draw_frame(*w, w->caption_active);
    }
}

}  // namespace

void track_system_menu(HWND hwnd, OpenedBy by)
{
    Window* owner = find_window(hwnd);
    if (!owner || owner->is_child() || !(owner->style & WS_SYSMENU) || active_window() != hwnd)
        return;
    MenuLoop l;
    l.owner = hwnd;
    l.menu = system_menu_copy(hwnd, owner->style);
    l.by_mouse = by == OpenedBy::Mouse;
    l.button_held = l.by_mouse;
    l.opened_at = static_cast<DWORD>(GetMessageTime());
    const DWORD pos = GetMessagePos();
    l.opened_pt = POINT{static_cast<int16_t>(LOWORD(pos)), static_cast<int16_t>(HIWORD(pos))};
    if (!l.menu)
        return;
    // The window may still change the entries' state before they show.
    SendMessage(hwnd, WM_INITMENU, l.menu, 0);
    SendMessage(hwnd, WM_INITMENUPOPUP, l.menu, MAKELPARAM(0, TRUE));
    owner = find_window(hwnd);
    const MenuObject* m = find_menu(l.menu);
    if (!owner || !m || m->items.empty())
        return;
    l.popup = open_menu_popup(hwnd, l.menu, layout_system_menu(*owner, *m));
    if (!l.popup)
        return;
    show_box_pressed(hwnd, true);
    if (!l.by_mouse)
        step(l, +1);   // from the keyboard the first entry is highlighted
    SetCapture(l.popup);

    MSG msg{};
    while (still_open(l) && next_loop_message(msg, MSGF_MENU))
        handle(l, msg);
    if (GetCapture() == l.popup)
        ReleaseCapture();
    if (IsWindow(l.popup))
        DestroyWindow(l.popup);
    show_box_pressed(hwnd, false);
    if (l.command && IsWindow(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, l.command, l.command_pos);
}

}  // namespace user
