// USER's state, all of it in one struct: windows, classes, queue, input, focus, desktop windows,
// timers, hooks, menus, icons, DCs and system brushes. A reset replaces it with a fresh one as a
// whole.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/windows.h"
#include "platform/base/state_slot.h"
#include "platform/display/display.h"
#include "platform/kernel/handle_table.h"
#include "class.h"
#include "icons.h"
#include "menu.h"
#include "window.h"
#include "window_dc.h"

namespace user {

struct WindowState {
    kernel::HandleTable<Window, kernel::HandleKind::Window> table;
    HWND desktop = 0;
    int default_slot = 0;   // where CW_USEDEFAULT puts the next overlapped window: a stagger
};

struct ClassState {
    // std::list: windows point at their class record, which must not move.
    std::list<WindowClass> module;
    std::list<WindowClass> system;
    ATOM next_atom = 0xC000;
    bool started = false;   // the system classes are registered
};

struct RunEnd {
    bool ended = false;
    int status = 0;
    std::string reason;
};

struct QueueState {
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quit = false;
    int quit_code = 0;
    MSG last{};             // the message GetMessage or PeekMessage handed out last
    std::map<std::string, UINT> registered;   // RegisterWindowMessage, by upper-case name
    UINT next_registered = 0xC000;
};

// A press that may become a double click with the next one.
struct LastClick {
    HWND hwnd = 0;
    UINT message = 0;
    uint32_t time = 0;
    POINT pt{};
    bool valid = false;
};

// The character a key-down message types, for TranslateMessage.
struct KeyRecord {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    uint8_t ch;
};

struct InputState {
    std::array<uint8_t, 256> keys{};   // 0x80 down, 0x01 toggled
    POINT cursor{};
    bool cursor_known = false;
    HWND capture = 0;
    // The window the last mouse message found under the cursor, and whether windows have
    // appeared, gone or moved since, so that another one may be there now.
    HWND under = 0;
    bool under_check_owed = false;
    int show_count = 0;
    HCURSOR shape = 0;
    bool system_arrow = true;            // no SetCursor yet: the system's arrow shows
    std::deque<display::InputEvent> pending;   // made by the platform, handled with the next poll
    display::WindowId pointer_window = 0;      // the desktop window the pointer was last in
    LastClick last_click;
    std::deque<KeyRecord> key_records;
};

struct FocusState {
    HWND keyboard = 0;   // the window with the keyboard focus
    HWND active = 0;
};

// What the desktop was last told of the desktop windows as a whole, or said of them itself.
struct DesktopWindowState {
    std::vector<display::WindowId> stacking;   // front first
    display::WindowId active = 0;              // the one with the desktop's keyboard
};

struct Timer {
    HWND hwnd;
    UINT id;
    uint32_t interval;
    TIMERPROC proc;
    uint32_t due;
    bool system = false;   // USER's own (the caret's blink): WM_SYSTIMER, out of SetTimer's reach
};

struct CaretState {
    HWND hwnd = 0;             // the owner; 0: no caret
    int x = 0, y = 0;          // client coordinates of its top-left corner
    int width = 0, height = 0;
    int hide_count = 0;        // shown at 0
    bool drawn = false;        // inverted on the screen now
    bool painting = false;     // taken off while its window paints
    bool drawn_before_paint = false;
    UINT blink_ms = 530;       // GetCaretBlinkTime
};

struct TimerState {
    std::vector<Timer> timers;
    UINT next_task_timer = 1;
};

struct Hook {
    int type;
    HOOKPROC proc;
};

struct HookState {
    std::vector<Hook> chain;     // most recently installed first
    std::vector<Hook> running;   // hooks being called now, innermost last
};

// A DC that GetDC, GetWindowDC or BeginPaint handed out.
struct UserDc {
    HDC hdc = 0;
    HWND hwnd = 0;                 // 0: the whole screen (GetDC(NULL))
    Area area = Area::Client;      // Window: GetWindowDC, origin at the window corner
    DcUse use = DcUse::Common;     // Paint: BeginPaint, clipped to the area being painted
    gdi::Region paint_area;        // screen coordinates
};

struct MenuState {
    kernel::HandleTable<MenuObject, kernel::HandleKind::Menu> table;
    std::map<HWND, HMENU> copies;   // each window's own system menu
};

struct IconState {
    kernel::HandleTable<IconObject, kernel::HandleKind::Icon> icons;
    kernel::HandleTable<CursorObject, kernel::HandleKind::Cursor> cursors;
    std::map<WORD, HICON> standard;                          // by IDI_*_ID
    std::map<const kernel::IconResource*, HICON> from_module;
    std::map<WORD, HCURSOR> standard_cursors;                // by IDC_*_ID
};

constexpr int kSystemColours = COLOR_BTNHIGHLIGHT + 1;

struct MessageBoxContext;

struct UserState {
    WindowState windows;
    ClassState classes;
    QueueState queue;
    RunEnd run;
    InputState input;
    FocusState focus;
    DesktopWindowState desktop_windows;
    TimerState timers;
    CaretState caret;
    HookState hooks;
    std::vector<UserDc> dcs;
    MenuState menus;
    IconState icons;
    std::array<HBRUSH, kSystemColours> system_brushes{};   // made on first use
    std::map<HWND, MessageBoxContext*> message_boxes;      // contexts live on MessageBox's stack
};

namespace detail {
extern base::StateSlot<UserState> g_state;
}

inline UserState& state() { return detail::g_state.get(); }

}  // namespace user
