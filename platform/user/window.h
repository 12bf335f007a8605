// Window and class records and the internal calls the USER files share.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "platform/api/windows.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "user.h"

namespace display {
struct InputEvent;
}
namespace kernel {
class ApiCall;
}

namespace user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;        // as registered; looked up without regard to case
    std::string menu_name;
    WNDCLASS wc{};           // name pointers not kept: see name and menu_name
    bool system = false;     // platform class: global, procedure is platform code
    int windows = 0;         // live windows of the class; a class in use cannot go
};

// Registers the system classes and installs the caption painter, once; find_class calls it.
void start_user();
WindowClass* find_class(LPCSTR name, HINSTANCE instance);

// Per-window state that the dialog manager or a control keeps; freed with the window.
struct WindowData {
    virtual ~WindowData() = default;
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

    // Lifetime: a window destroyed from inside one of its own messages is freed only when the
    // outermost call on it returns.
    int calls_in_progress = 0;
    bool destroying = false;      // DestroyWindow under way: no new children, no activation
    bool destroyed = false;       // the handle is dead; the record waits for its calls to end

    bool is_child() const { return (style & WS_CHILD) != 0; }
};

// Live windows only: a destroyed handle is refused like a stale one.
Window* find_window(HWND hwnd);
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
constexpr const char* kDesktopClass = "#32769";
Window* desktop();                    // created on first use, sized to the screen
WindowClass* desktop_class();
LRESULT CALLBACK desktop_proc(HWND, UINT, WPARAM, LPARAM);
bool is_desktop(const Window& w);
Window* parent_of(const Window& w);   // nullptr for the desktop
Window& top_level_of(Window& w);
bool is_visible(const Window& w);     // it and every ancestor WS_VISIBLE
bool is_enabled(const Window& w);
bool is_topmost(const Window& w);     // WS_EX_TOPMOST, or owned by a topmost window
bool is_descendant(const Window& ancestor, const Window& w);
// Every live window below root (root included) in paint order: parents before children,
// siblings front to back.
void collect_tree(Window& root, std::vector<HWND>& out);

// Calls a window procedure, with the module-callback guard when it is module code, keeping
// the window record alive across the call.
LRESULT send(Window& w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT call_proc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Window geometry.
gdi::Rect to_rect(const RECT& r);
RECT to_RECT(const gdi::Rect& r);
gdi::Rect screen_bounds();
// The client rectangle the frame of these styles leaves inside window_rect.
gdi::Rect client_from_window(DWORD style, DWORD ex_style, const gdi::Rect& window_rect);
// Moves a window and its children; sends WM_NCCALCSIZE for the new client area.
void place_window(Window& w, const gdi::Rect& window_rect);
void link_in_z_order(Window& w, HWND after);   // after: HWND_TOP, HWND_BOTTOM or a sibling
void unlink_from_parent(Window& w);
void bring_to_top(Window& w);
void show(Window& w, bool visible, bool activate);

// Surfaces and visibility. Every top-level draws on the surface this says; today the screen.
gdi::Surface* surface_for(const Window& w);
// Where a window may draw, in screen coordinates: its rectangle (client or whole) within its
// ancestors' client areas, minus what lies above it (and its children with WS_CLIPCHILDREN).
gdi::Region visible_region(const Window& w, bool client_only);
// The screen area that shows the window or any of its descendants.
gdi::Region footprint(const Window& w);

// Invalidation. screen_area in screen coordinates.
void invalidate(Window& w, const gdi::Region& screen_area, bool erase, bool frame, bool children);
// Whatever of screen_area any window shows is to be painted again.
void invalidate_screen(const gdi::Region& screen_area);
void validate(Window& w, const gdi::Region* screen_area);
bool needs_paint(const Window& w);
// The next window whose client area is to be painted, in paint order (parents first), drawing
// on the way the frames owed by windows that have nothing else to paint.
Window* find_window_to_paint(HWND filter);
// Tells every DC handed out by GetDC/BeginPaint where its window is now.
void refresh_dcs();
void release_window_dcs(HWND hwnd);
// Brackets a change of geometry, visibility or z-order: what it uncovers is invalidated.
class ExposeGuard {
public:
    explicit ExposeGuard(Window& w);
    ~ExposeGuard();
    ExposeGuard(const ExposeGuard&) = delete;
    ExposeGuard& operator=(const ExposeGuard&) = delete;
    void moved() { m_moved = true; }         // its old pixels are no good where it is now
    void suppress() { m_suppressed = true; }  // SWP_NOREDRAW: nothing is invalidated
private:
    HWND m_hwnd;
    gdi::Region m_before;
    bool m_moved = false;
    bool m_suppressed = false;
};
void invalidate_all(Window& w);   // whole window and its children, with erase and frame

// Non-client area.
LRESULT hit_test(Window& w, POINT screen_pt);
// The system-menu box on the caption, in screen coordinates; empty without caption or box.
gdi::Rect system_menu_box(const Window& w);
void draw_frame(Window& w, bool active);

// Focus and activation.
HWND focus_window();
HWND active_window();
bool activate(Window* w, bool by_click);   // false when the old window refused to let go
void activate_other(Window& leaving);
void set_focus(Window* w);
void window_going(Window& w);              // focus, activation and capture leave w's tree

// Queue.
void post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool input, POINT pt, DWORD time);
void drop_messages_for(HWND hwnd);

// Timers.
void kill_window_timers(HWND hwnd);
struct DueTimer {
    HWND hwnd;
    UINT id;
    TIMERPROC proc;
};
std::optional<DueTimer> take_due_timer(HWND filter, bool remove);
std::optional<uint32_t> next_timer_deadline();

// Input.
constexpr uint32_t kDoubleClickMs = 500;   // the longest time between the presses of a double click
void handle_input(const display::InputEvent& ev);
// Windows appeared, went, moved or changed places: the next look at the queue tells the window
// now under the cursor, when that is another one than before.
void note_layout_change();
POINT cursor_pos();
void use_system_arrow();
bool last_key_char(const MSG& msg, uint8_t& ch);

// Text.
// GetWindowText and GetDlgItemText: WM_GETTEXT into the caller's buffer, the text on the call's
// trace line unless the window is a password field.
int get_window_text(Window& w, LPSTR buffer, int size, kernel::ApiCall& call);
bool is_password_edit(HWND hwnd);
std::string upper_ascii(std::string_view s);
uint8_t upper_ansi(uint8_t ch);   // a Windows-1252 character's capital, as AnsiUpper makes it
bool equal_nocase(std::string_view a, std::string_view b);
// Win16 style: at most size - 1 characters and a zero; nothing for a null buffer or size 0.
// The characters copied.
size_t copy_text(std::string_view text, char* buffer, size_t size);

// System colours as brushes.
HBRUSH system_brush(int index);            // COLOR_x as a brush, made once
HBRUSH class_brush(HBRUSH background);     // a class background: a brush, or COLOR_x + 1

}  // namespace user
