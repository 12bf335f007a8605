// Menus behind HMENU: the windows' system menus, their items and item states.
#pragma once

#include <string>
#include <vector>

#include "platform/api/windef.h"

namespace user {

struct MenuItem {
    UINT id = 0;            // a command (SC_CLOSE ...); 0 for a separator
    std::string text;       // Windows-1252, '&' marks the mnemonic, '\t' the accelerator text
    UINT state = 0;         // MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR
};

struct MenuObject {
    HWND owner = 0;         // the window whose system menu this is
    std::vector<MenuItem> items;
};

MenuObject* find_menu(HMENU menu);

// The system menu a window of this style starts with: a dialog frame gets Move and Close, a
// window with a sizing frame or boxes the whole set (a top-level one with Switch To as well),
// the commands its style rules out greyed.
std::vector<MenuItem> default_system_menu(DWORD style);

// The window's own copy of its system menu, made from style on first use.
HMENU system_menu_copy(HWND hwnd, DWORD style);
// Drops the copy (GetSystemMenu with revert, or the window is destroyed).
void drop_system_menu(HWND hwnd);

// Whether the command sc may be carried out: false when the window's system menu holds it
// greyed or disabled. A window without a copy has the default menu, in which Close is enabled.
bool system_command_enabled(HWND hwnd, UINT sc);

// Index of the item by command or by position; -1 when there is none.
int find_menu_item(const MenuObject& menu, UINT id, UINT flags);

}  // namespace user
