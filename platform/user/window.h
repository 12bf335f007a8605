// Window records and the window table: finding a window and asking about its family.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/windows.h"
#include "forward.h"
#include "gdi_view.h"

namespace user {

// Per-window state that the dialog manager or a control keeps; freed with the window.
struct WindowData {
    virtual ~WindowData() = default;
};

// What the desktop was last told of a top-level shown as a desktop window of its own.
struct DesktopTold {
    gdi::Rect rect;
    bool shown = false;
    std::string title;
};

struct Window {
    HWND hwnd = 0;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = 0;         // child windows: the parent; top-levels: the desktop
    HWND owner = 0;          // top-levels only
    uint16_t id = 0;         // child windows: the control id (hMenu of CreateWindow)
    HMENU menu = 0;          // top-levels: the menu handle
    HINSTANCE instance = 0;
    std::string text;        // Windows-1252
    gdi::Rect window_rect;   // screen coordinates
    gdi::Rect client_rect;   // screen coordinates
    std::vector<uint8_t> extra;
    std::vector<HWND> children;   // z-order, topmost first
    std::unique_ptr<WindowData> data;

    // Painting: the parts of the client area (screen coordinates) still to be painted.
    gdi::Region update;
    bool erase_owed = false;      // WM_ERASEBKGND due before the next paint
    bool frame_owed = false;      // WM_NCPAINT due
    bool caption_active = false;  // how the frame was last drawn
    bool system_menu_open = false;   // the system-menu box is drawn pressed meanwhile

    // Top-levels on a display with desktop windows: the one that shows this window and its
    // children (0: it draws on the screen).
    display::WindowId desktop_window = 0;
    DesktopTold told;

    // Lifetime: a window destroyed from inside one of its own messages is freed only when the
    // outermost call on it returns.
    int calls_in_progress = 0;
    bool destroying = false;      // DestroyWindow under way: no new children, no activation
    bool destroyed = false;       // the handle is dead; the record waits for its calls to end

    bool is_child() const { return (style & WS_CHILD) != 0; }
};

// Live windows only: a destroyed handle is refused like a stale one.
Window* find_window(HWND hwnd);
// The record, dead or alive: what a call in progress still holds on to.
Window* find_record(HWND hwnd);
// Takes a new record into the table; 0 when the table is full.
HWND add_record(std::unique_ptr<Window> record);
// One call on the window is over; a destroyed window's record goes with its last call.
void release_record(HWND hwnd);
// The record of a destroyed window goes now unless a call on it is still in progress.
void retire_record(Window& w);

// The state a platform control keeps per window, made on first use; nullptr for a stale handle.
template <class Data>
Data* window_data(HWND hwnd)
{
    Window* w = find_window(hwnd);
    if (!w)
        return nullptr;
    if (!w->data)
        w->data = std::make_unique<Data>();
    return dynamic_cast<Data*>(w->data.get());
}

Window* desktop();                    // created on first use, sized to the screen
bool is_desktop(const Window& w);
Window* parent_of(const Window& w);   // nullptr for the desktop
Window& top_level_of(Window& w);
const Window& top_level_of(const Window& w);
bool is_visible(const Window& w);     // it and every ancestor WS_VISIBLE
bool is_enabled(const Window& w);
bool is_topmost(const Window& w);     // WS_EX_TOPMOST, or owned by a topmost window
bool is_descendant(const Window& ancestor, const Window& w);
// Every live window below root (root included) in paint order: parents before children,
// siblings front to back.
void collect_tree(Window& root, std::vector<HWND>& out);

}  // namespace user
