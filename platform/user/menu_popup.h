// The pop-up window a menu drops down in: where it stands, where its entries lie, and how it
// paints them in the Windows 3.1 look.
#pragma once

#include <vector>

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

// The class of menu pop-ups, as Windows names it, and its procedure.
constexpr const char* kMenuClass = "#32768";
LRESULT CALLBACK menu_popup_proc(HWND, UINT, WPARAM, LPARAM);

struct MenuLayout {
    gdi::Rect window;               // screen coordinates, the drop shadow included
    std::vector<gdi::Rect> items;   // one per entry, separators included, screen coordinates
};

// The system menu of owner dropped down under its system-menu box (at its client area's corner
// when it has none), kept on the screen.
MenuLayout layout_system_menu(const Window& owner, const MenuObject& menu);

// The letter an entry underlines, upper case; 0 for none.
uint8_t menu_item_mnemonic(const MenuItem& item);

// Creates and shows the pop-up without taking the activation, painted at once; 0 on failure.
HWND open_menu_popup(HWND owner, HMENU menu, const MenuLayout& layout);
// The entry under a screen point, -1 for none or a separator.
int menu_item_at(HWND popup, POINT screen_pt);
int menu_selection(HWND popup);
// Highlights one entry (-1: none) and repaints what changed.
void select_menu_item(HWND popup, int item);

}  // namespace user
