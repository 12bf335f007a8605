// System menus: GetSystemMenu, EnableMenuItem, GetMenuState, and the per-window copies.
#include "menu.h"

#include "platform/api/winuser.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/fixme.h"
#include "state.h"

namespace user {

namespace {

// Keeps one private menu per window in the shared USER state: a handle table holds the menu
// objects, and a map leads from each window to its handle. GetSystemMenu builds the copy on first
// request, EnableMenuItem changes item states inside it, and GetMenuState and
// system_command_enabled read them back. Dropping the copy discards those changes, and the next
// request starts again from the window's style.
kernel::HandleTable<MenuObject, kernel::HandleKind::Menu>& menus() { return state().menus.table; }
std::map<HWND, HMENU>& copies() { return state().menus.copies; }

constexpr UINT kGrey = MF_GRAYED | MF_DISABLED;

}  // namespace

MenuObject* find_menu(HMENU menu) { return menus().find(menu); }

std::vector<MenuItem> default_system_menu(DWORD style)
{
    const MenuItem separator{0, {}, MF_SEPARATOR};
    // The literal is split after \xDF because the following 'e' is a hex digit and would be read
    // as part of the escape.
    const MenuItem close{SC_CLOSE, "&Schlie\xDF" "en\tAlt+F4", 0};
    if ((style & WS_CHILD) == 0 && (style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0)
        return {{SC_MOVE, "&Verschieben", 0}, separator, close};
    const bool sized = (style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
    // For a maximized window with a sizing frame and both boxes, Restore and Minimize come out
    // enabled, and Move, Size and Maximize greyed.
    auto grey_unless = [](bool on) { return on ? UINT(0) : kGrey; };
    // Each entry has a mnemonic of its own, so that a letter always chooses.
    std::vector<MenuItem> items = {
        {SC_RESTORE, "Wieder&herstellen", grey_unless(sized)},
        {SC_MOVE, "&Verschieben", grey_unless(!(style & WS_MAXIMIZE))},
        {SC_SIZE, "&Gr\xF6\xDF" "e \xE4ndern", grey_unless((style & WS_THICKFRAME) && !sized)},
        {SC_MINIMIZE, "Sy&mbol", grey_unless((style & WS_MINIMIZEBOX) && !(style & WS_MINIMIZE))},
        {SC_MAXIMIZE, "Vollb&ild", grey_unless((style & WS_MAXIMIZEBOX) && !(style & WS_MAXIMIZE))},
        separator,
        close,
    };
    // The task list belongs to top-level windows; a child's menu ends with Close.
    if (!(style & WS_CHILD)) {
        items.push_back(separator);
        items.push_back({SC_TASKLIST, "&Wechseln zu...\tStrg+Esc", 0});
    }
    return items;
}

HMENU system_menu_copy(HWND hwnd, DWORD style)
{
    // A map entry whose menu no longer exists does not count; a new menu then takes its place. An
    // existing copy is returned as it is, even when style has changed since.
    if (auto it = copies().find(hwnd); it != copies().end() && find_menu(it->second))
        return it->second;
    const HMENU menu = menus().emplace(MenuObject{hwnd, default_system_menu(style)});
    if (menu)
        copies()[hwnd] = menu;
    return menu;
}

void drop_system_menu(HWND hwnd)
{
    auto it = copies().find(hwnd);
    if (it == copies().end())
        return;
    menus().remove(it->second);
    copies().erase(it);
}

int find_menu_item(const MenuObject& menu, UINT id, UINT flags)
{
    // Positions count separators too. A negative position arrives as a huge unsigned number and
    // fails the same bounds check.
    if (flags & MF_BYPOSITION)
        return id < menu.items.size() ? static_cast<int>(id) : -1;
    // Separators carry id 0, so without this test a search for command 0 would find one.
    for (size_t i = 0; i < menu.items.size(); ++i)
        if (!(menu.items[i].state & MF_SEPARATOR) && menu.items[i].id == id)
            return static_cast<int>(i);
    return -1;
}

bool system_command_enabled(HWND hwnd, UINT sc)
{
    auto it = copies().find(hwnd);
    if (it == copies().end())
        return true;
    const MenuObject* menu = find_menu(it->second);
    if (!menu)
        return true;
    const int i = find_menu_item(*menu, sc, MF_BYCOMMAND);
    // A command the menu does not list counts as enabled; either grey bit alone disables it.
    return i < 0 || (menu->items[static_cast<size_t>(i)].state & kGrey) == 0;
}

}  // namespace user

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert)
{
    kernel::ApiCall call("GetSystemMenu", kernel::Hnd{hwnd}, revert);
    if (!IsWindow(hwnd))
        return call.ret_handle(HMENU(0));
    if (revert) {
        user::drop_system_menu(hwnd);
        return call.ret_handle(HMENU(0));
    }
    if (call.fail())
        return call.ret_handle(HMENU(0));
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    if (!(style & WS_SYSMENU))
        return call.ret_handle(HMENU(0));
    return call.ret_handle(user::system_menu_copy(hwnd, style));
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT id, UINT flags)
{
    kernel::ApiCall call("EnableMenuItem", kernel::Hnd{menu}, kernel::Hex{id}, flags);
    user::MenuObject* obj = user::find_menu(menu);
    // Failure is -1 because 0 is a valid answer: the item was enabled before.
    if (kernel::unknown_flags("EnableMenuItem", flags, MF_BYPOSITION | MF_GRAYED | MF_DISABLED) || !obj)
        return call.ret(BOOL(-1));
    const int i = user::find_menu_item(*obj, id, flags);
    if (i < 0)
        return call.ret(BOOL(-1));
    user::MenuItem& item = obj->items[static_cast<size_t>(i)];
    const UINT previous = item.state & (MF_GRAYED | MF_DISABLED);
    // Both grey bits are replaced together and the other state bits stay. Passing MF_GRAYED to an
    // enabled item returns 0; a second call with neither bit enables it again and returns
    // MF_GRAYED.
    item.state = (item.state & ~UINT(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return call.ret(static_cast<BOOL>(previous));
}

UINT WINAPI GetMenuState(HMENU menu, UINT id, UINT flags)
{
    kernel::ApiCall call("GetMenuState", kernel::Hnd{menu}, kernel::Hex{id}, flags);
    const user::MenuObject* obj = user::find_menu(menu);
    if (kernel::unknown_flags("GetMenuState", flags, MF_BYPOSITION) || !obj)
        return call.ret(UINT(0xFFFF));
    const int i = user::find_menu_item(*obj, id, flags);
    if (i < 0)
        return call.ret(UINT(0xFFFF));
    return call.ret(static_cast<UINT>(obj->items[static_cast<size_t>(i)].state));
}
