// Desktop windows for top-levels: made, kept in step and let go. What the desktop was last told
// is kept, so only changes reach it and what it reports itself is not told back.
#include "desktop_windows.h"

#include <vector>

#include "platform/base/ascii.h"
#include "platform/display/display.h"
#include "class.h"
#include "menu_popup.h"
#include "state.h"
#include "surface_map.h"
#include "text.h"
#include "window.h"

namespace user {

namespace {

DesktopWindowState& told() { return state().desktop_windows; }

display::DesktopWindows::Kind kind_of(const Window& w)
{
    const bool menu = w.cls && base::ascii_equal_nocase(w.cls->name, kMenuClass);
    return menu ? display::DesktopWindows::Kind::Popup : display::DesktopWindows::Kind::Normal;
}

}  // namespace

bool make_desktop_window(Window& top)
{
    display::DesktopWindows* windows = desktop_windows();
    if (!windows || top.is_child() || is_desktop(top))
        return true;
    const Window* owner = top.owner ? find_window(top.owner) : nullptr;
    top.desktop_window = windows->create(top.window_rect, top.text, owner ? owner->desktop_window : 0, kind_of(top));
    top.told = {top.window_rect, false, top.text};
    return top.desktop_window != 0;
}

void drop_desktop_window(Window& top)
{
    display::DesktopWindows* windows = desktop_windows();
    if (!windows || !top.desktop_window)
        return;
    windows->destroy(top.desktop_window);
    std::erase(told().stacking, top.desktop_window);
    if (told().active == top.desktop_window)
        told().active = 0;
    top.desktop_window = 0;
}

void keep_desktop_in_step()
{
    display::DesktopWindows* windows = desktop_windows();
    if (!windows)
        return;
    std::vector<display::WindowId> order;
    for (HWND h : desktop()->children) {
        Window* w = find_window(h);
        if (!w || !w->desktop_window)
            continue;
        order.push_back(w->desktop_window);
        DesktopTold& t = w->told;
        if (t.rect != w->window_rect)
            windows->place(w->desktop_window, t.rect = w->window_rect);
        if (t.title != w->text)
            windows->set_title(w->desktop_window, t.title = w->text);
        // Placed before it shows, so it comes up where it belongs.
        if (const bool shown = (w->style & WS_VISIBLE) != 0; t.shown != shown)
            windows->show(w->desktop_window, t.shown = shown);
    }
    if (order != told().stacking)
        windows->stack(told().stacking = order);
}

void tell_desktop_active(const Window& top)
{
    display::DesktopWindows* windows = desktop_windows();
    if (!windows || !top.desktop_window || told().active == top.desktop_window)
        return;
    keep_desktop_in_step();   // shown and in front before it takes the keyboard
    windows->activate(told().active = top.desktop_window);
}

void desktop_says_active(display::WindowId id) { told().active = id; }

Window* window_on_desktop(display::WindowId id)
{
    if (!id)
        return nullptr;
    for (HWND h : desktop()->children)
        if (Window* w = find_window(h); w && w->desktop_window == id)
            return w;
    return nullptr;
}

}  // namespace user
