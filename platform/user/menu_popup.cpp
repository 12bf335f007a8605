// The pop-up window a menu drops down in: its place, its entries' rows, and its painting in the
// Windows 3.1 look (white, black text and frame, the highlighted entry in the highlight colour,
// greyed entries grey, mnemonics underlined, shortcut texts right-aligned, a drop shadow).
#include "menu_popup.h"

#include <algorithm>

#include "colours.h"
#include "gdi_view.h"
#include "geometry.h"
#include "menu.h"
#include "nonclient.h"
#include "painter.h"
#include "text.h"
#include "window.h"

namespace user {

namespace {

constexpr int kShadow = 2;   // the drop shadow right of and below the frame

// Hangs off the popup's Window. Entry i of items belongs to entry i of the menu, so the two lists
// are always walked by the same index. The menu is kept as a handle and looked up at each use,
// since it can go while the popup still stands.
struct PopupData : WindowData {
    HMENU menu = 0;
    int selected = -1;
    std::vector<gdi::Rect> items;   // client coordinates
};

// Null when the window is gone or carries data of another type, so callers check the result before
// using it.
PopupData* popup_data(HWND popup)
{
    Window* w = find_window(popup);
    return w ? dynamic_cast<PopupData*>(w->data.get()) : nullptr;
}

struct Label {
    std::string text;       // with its '&' prefix
    std::string shortcut;   // after the tab, drawn right-aligned
};

// Cuts at the first tab only: "&Close\tAlt+F4" gives the label "&Close" and the shortcut "Alt+F4".
// Without a tab the shortcut stays empty.
Label split(const MenuItem& item)
{
    const size_t tab = item.text.find('\t');
    if (tab == std::string::npos)
        return {item.text, {}};
    return {item.text.substr(0, tab), item.text.substr(tab + 1)};
}

// The check-mark column at the left and the same space at the right.
int side_margin() { return 2 * gdi::system_font().metrics().tmAveCharWidth; }

// Measuring and placing the rows both go through this, so the rows add up to exactly the height
// reserved for them.
int item_height(const MenuItem& item)
{
    const int h = GetSystemMetrics(SM_CYMENU);
    return (item.state & MF_SEPARATOR) ? h / 2 : h;
}

void paint_item(Painter& p, const MenuItem& item, const gdi::Rect& row, bool selected)
{
    if (item.state & MF_SEPARATOR) {
        p.fill(row, sys_colour(COLOR_MENU));
        p.hline(row.left, row.right, row.top + row.height() / 2, sys_colour(COLOR_MENUTEXT));
        return;
    }
    p.fill(row, sys_colour(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    const bool greyed = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
    // Grey wins over the highlight: a greyed entry that is selected gets the highlight background
    // but keeps its grey text.
    const COLORREF ink = sys_colour(greyed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    const gdi::Font& f = gdi::system_font();
    const Label label = split(item);
    const int top = row.top + (row.height() - f.metrics().tmHeight) / 2;
    const gdi::Rect text_box{row.left + side_margin(), top, row.right - side_margin(), row.bottom};
    // Label and shortcut share one box. They don't overlap because layout_system_menu made the row
    // wide enough for the longest of each plus a gap.
    p.layout(text_box, f, gdi::layout_text(f, label.text, text_box.width(), text_box.height(), DT_SINGLELINE), ink);
    if (!label.shortcut.empty())
        p.layout(text_box, f,
                 gdi::layout_text(f, label.shortcut, text_box.width(), text_box.height(),
                                  DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX),
                 ink);
}

void paint_popup(HWND popup)
{
    paint_window(popup, [&](Painter& p, const gdi::Rect& r, HDC) {
        const PopupData* d = popup_data(popup);
        const MenuObject* menu = d ? find_menu(d->menu) : nullptr;
        if (!menu)
            return;
        const gdi::Rect box{0, 0, r.right - kShadow, r.bottom - kShadow};
        p.frame(box, sys_colour(COLOR_WINDOWFRAME));
        // The shadow's two corner squares are left alone: what lay beneath shows there.
        p.fill({kShadow, box.bottom, r.right, r.bottom}, sys_colour(COLOR_BTNSHADOW));
        p.fill({box.right, kShadow, r.right, box.bottom}, sys_colour(COLOR_BTNSHADOW));
        // The rows were fixed when the popup opened, while the menu's list is read afresh at each
        // paint; the shorter of the two bounds the loop.
        const size_t n = std::min(menu->items.size(), d->items.size());
        for (size_t i = 0; i < n; ++i)
            paint_item(p, menu->items[i], d->items[i], static_cast<int>(i) == d->selected);
    });
}

// An index of -1 or past the end does nothing, so select_menu_item can pass "no entry" without a
// test of its own.
void repaint_item(HWND popup, const PopupData& d, int item)
{
    if (item < 0 || static_cast<size_t>(item) >= d.items.size())
        return;
    const RECT r = to_RECT(d.items[static_cast<size_t>(item)]);
    InvalidateRect(popup, &r, FALSE);
}

}  // namespace

LRESULT CALLBACK menu_popup_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: paint_popup(hwnd); return 0;
    case WM_ERASEBKGND: return 1;   // every pixel but the shadow's corners is painted
    // The owner has to stay the active window: the menu loop ends as soon as another one is.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Looks at the label alone, so an '&' in the shortcut text never counts. Upper case lets the menu
// loop compare it with the typed letter after upper_ansi.
uint8_t menu_item_mnemonic(const MenuItem& item)
{
    if (item.state & MF_SEPARATOR)
        return 0;
    const gdi::Unprefixed u = gdi::strip_prefixes(split(item).text);
    return u.mnemonic == std::string::npos ? 0 : upper_ansi(static_cast<uint8_t>(u.text[u.mnemonic]));
}

// Goes over the entries twice, first to measure the widest label, widest shortcut and total
// height, then to place the rows once the corner is known.
MenuLayout layout_system_menu(const Window& owner, const MenuObject& menu)
{
    const gdi::Font& f = gdi::system_font();
    int label_w = 0;
    int shortcut_w = 0;
    int height = 0;
    for (const MenuItem& item : menu.items) {
        height += item_height(item);
        if (item.state & MF_SEPARATOR)
            continue;
        const Label label = split(item);
        label_w = std::max(label_w, f.text_width(gdi::strip_prefixes(label.text).text));
        shortcut_w = std::max(shortcut_w, f.text_width(label.shortcut));
    }
    const int gap = shortcut_w ? 3 * f.metrics().tmAveCharWidth : 0;
    const int inner_w = side_margin() + label_w + gap + shortcut_w + side_margin();
    // The 2 is one pixel of frame on either side. With an average character 8 wide, a label of 80
    // and a shortcut of 40, inner_w is 16 + 80 + 24 + 40 + 16 = 176 and width 180.
    const int width = inner_w + 2 + kShadow;
    const int total_h = height + 2 + kShadow;

    const gdi::Rect box = system_menu_box(owner);
    int x = box.empty() ? owner.client_rect.left : box.left;
    int y = box.empty() ? owner.client_rect.top : box.bottom;
    const gdi::Rect screen = screen_bounds();
    // The right edge is applied first and the left one last, so a menu wider than the screen keeps
    // its left side in view. On a screen from 0 to 640, a menu 180 wide wanted at 600 lands at
    // 460.
    x = std::max(screen.left, std::min(x, screen.right - width));
    y = std::max(screen.top, std::min(y, screen.bottom - total_h));

    MenuLayout layout;
    layout.window = {x, y, x + width, y + total_h};
    int row = y + 1;
    for (const MenuItem& item : menu.items) {
        const int h = item_height(item);
        layout.items.push_back({x + 1, row, x + 1 + inner_w, row + h});
        row += h;
    }
    return layout;
}

HWND open_menu_popup(HWND owner, HMENU menu, const MenuLayout& layout)
{
    const gdi::Rect& r = layout.window;
    const HWND popup = CreateWindowEx(WS_EX_TOPMOST, kMenuClass, "", WS_POPUP, r.left, r.top, r.width(), r.height(),
                                      owner, 0, 0, nullptr);
    PopupData* d = window_data<PopupData>(popup);
    if (!d) {
        if (popup)
            DestroyWindow(popup);
        return 0;
    }
    d->menu = menu;
    // From screen to client coordinates: in a window at (100, 50) the first row, at (101, 51), is
    // stored as (1, 1).
    for (const gdi::Rect& item : layout.items)
        d->items.push_back(item.offset(-r.left, -r.top));
    // Shown only after the menu and rows are stored, because UpdateWindow paints at once and
    // paint_popup draws nothing without the menu.
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    return popup;
}

// The frame, the shadow and anything outside the rows give -1 as well, which the menu loop passes
// on to clear the highlight or to choose nothing.
int menu_item_at(HWND popup, POINT pt)
{
    const PopupData* d = popup_data(popup);
    const MenuObject* menu = d ? find_menu(d->menu) : nullptr;
    const Window* w = find_window(popup);
    if (!menu || !w)
        return -1;
    const int x = pt.x - w->client_rect.left;
    const int y = pt.y - w->client_rect.top;
    for (size_t i = 0; i < d->items.size() && i < menu->items.size(); ++i)
        if (d->items[i].contains(x, y))
            return (menu->items[i].state & MF_SEPARATOR) ? -1 : static_cast<int>(i);
    return -1;
}

// Also -1 when the popup is gone; step in the menu loop then starts from the first or last entry.
int menu_selection(HWND popup)
{
    const PopupData* d = popup_data(popup);
    return d ? d->selected : -1;
}

void select_menu_item(HWND popup, int item)
{
    PopupData* d = popup_data(popup);
    if (!d || d->selected == item)
        return;
    // The old row is marked before its index is overwritten, then the new one, and UpdateWindow
    // paints both in one go.
    repaint_item(popup, *d, d->selected);
    d->selected = item;
    repaint_item(popup, *d, item);
    UpdateWindow(popup);
}

}  // namespace user
