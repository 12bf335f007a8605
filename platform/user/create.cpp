// Creating windows: CreateWindowEx and CreateWindow, the default places, and the messages a
// window gets before the call returns.
#include <algorithm>

#include "platform/kernel/api_call.h"
#include "class.h"
#include "desktop_windows.h"
#include "geometry.h"
#include "send.h"
#include "state.h"
#include "window.h"
#include "winpos.h"

namespace user {

namespace {

// Gives the window rectangle in screen coordinates, with default places and sizes filled in; a
// child's x and y are taken from its parent's client corner.
gdi::Rect initial_rect(DWORD style, Window* parent_w, int x, int y, int cx, int cy)
{
    const bool child = (style & WS_CHILD) != 0;
    const bool overlapped = !child && !(style & WS_POPUP);
    const gdi::Rect screen = screen_bounds();
    // The default marker counts as passed or as the signed low 16 bits. In x it replaces y as
    // well, whatever y holds.
    if (x == CW_USEDEFAULT || static_cast<int16_t>(x) == CW_USEDEFAULT) {
        if (overlapped) {
            int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
            // Default places step down a diagonal and start over after eight: with a caption of 20
            // and a frame of 4 they are 0, 24 and so on to 168, then 0 again.
            x = y = step * (state().windows.default_slot++ % 8);
        } else {
            x = y = 0;
        }
    }
    if (cx == CW_USEDEFAULT || static_cast<int16_t>(cx) == CW_USEDEFAULT) {
        if (overlapped) {
            // A default width sets the height too: 480 by 360 on a 640 by 480 screen.
            cx = screen.width() * 3 / 4;
            cy = screen.height() * 3 / 4;
        } else {
            cx = cy = 0;
        }
    }
    // Coordinates are 16-bit: what the module passes is taken modulo 2^16, signed.
    x = static_cast<int16_t>(x);
    y = static_cast<int16_t>(y);
    // A size that turns negative in 16 bits becomes 0: 40000 wraps to -25536 and so ends as 0.
    cx = std::max(0, static_cast<int>(static_cast<int16_t>(cx)));
    cy = std::max(0, static_cast<int>(static_cast<int16_t>(cy)));
    gdi::Rect r{x, y, x + cx, y + cy};
    if (child && parent_w)
        r = r.offset(parent_w->client_rect.left, parent_w->client_rect.top);
    return r;
}

}  // namespace

}  // namespace user

using namespace user;

// The window is recorded and linked first, then gets WM_NCCREATE, its desktop window, its place,
// WM_CREATE, the size and move messages, and is shown last. Its procedure may destroy it during
// any message, so the handle is looked up again between the steps before the record is used.
HWND WINAPI CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                           int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    kernel::ApiCall call("CreateWindowEx", kernel::Hex{ex_style}, kernel::Str{class_name}, kernel::Str{title},
                         kernel::Hex{style}, x, y, width, height, kernel::Hnd{parent}, kernel::Hnd{menu},
                         kernel::Hnd{instance}, kernel::Ptr{param});
    if (call.fail())
        return call.ret_handle(HWND(0));
    WindowClass* cls = find_class(class_name, instance);
    if (!cls)
        return call.ret_handle(HWND(0));
    Window* parent_w = parent ? find_window(parent) : nullptr;
    // A parent that is given must exist and not be on its way out, even when it would only be the
    // owner.
    if (parent && (!parent_w || parent_w->destroying))
        return call.ret_handle(HWND(0));
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent_w)
        return call.ret_handle(HWND(0));

    auto record = std::make_unique<Window>();
    record->cls = cls;
    record->proc = cls->wc.lpfnWndProc;
    record->style = style & ~WS_VISIBLE;   // shown after WM_CREATE, as ShowWindow would
    record->ex_style = ex_style;
    record->instance = instance;
    record->extra.assign(static_cast<size_t>(cls->wc.cbWndExtra), 0);
    // The menu argument is the control id for a child and a menu otherwise. A window that is no
    // child hangs under the desktop, and its owner is the top-level above the given parent, even
    // if that parent is itself a child.
    if (child) {
        record->parent = parent;
        record->id = menu;
    } else {
        record->parent = desktop()->hwnd;
        record->owner = parent_w ? top_level_of(*parent_w).hwnd : 0;
        record->menu = menu;
    }
    record->window_rect = initial_rect(style, parent_w, x, y, width, height);
    record->client_rect = record->window_rect;
    // The record is moved away here, so from now on it is reached through its handle.
    const HWND hwnd = add_record(std::move(record));
    if (!hwnd)
        return call.ret_handle(HWND(0));
    Window* w = find_window(hwnd);
    // Counted only once there is a handle, so an earlier failure leaves the class's count as it
    // was.
    ++cls->windows;
    // A new child goes below its siblings, a new top-level above the others.
    link_in_z_order(*w, child ? HWND_BOTTOM : HWND_TOP);

    const gdi::Rect& wr = w->window_rect;
    // Takes back the offset initial_rect added: with the parent's client corner at 100, 80, a
    // child asked for at 10, 20 is stored at 110, 100 and reported as 10, 20.
    const gdi::Point rel = child ? gdi::Point{wr.left - parent_w->client_rect.left, wr.top - parent_w->client_rect.top}
                                 : gdi::Point{wr.left, wr.top};
    // The procedure sees the size and place as worked out, not the default markers, but the style
    // as passed, WS_VISIBLE included.
    CREATESTRUCT cs{param,
                    instance,
                    menu,
                    parent,
                    static_cast<int16_t>(wr.height()),
                    static_cast<int16_t>(wr.width()),
                    static_cast<int16_t>(rel.y),
                    static_cast<int16_t>(rel.x),
                    static_cast<LONG>(style),
                    title,
                    class_name,
                    ex_style};
    // The structure lives in this call's frame, so the pointer is good only while the two creation
    // messages are being handled.
    const LPARAM cs_far = FarFromPtr(&cs);

    // A window that refuses WM_NCCREATE or WM_CREATE is taken down again: the creation fails.
    auto abandon = [&]() -> HWND {
        // The procedure may have destroyed the window itself, so it is destroyed only if it is
        // still there.
        if (Window* dead = find_window(hwnd))
            DestroyWindow(dead->hwnd);
        return call.ret_handle(HWND(0));
    };
    // The two refusals differ: 0 from WM_NCCREATE, -1 from WM_CREATE.
    if (!send(*w, WM_NCCREATE, 0, cs_far) || !find_window(hwnd))
        return abandon();
    // Titled by now; a window nobody could see is no window.
    if (w = find_window(hwnd); !w || !make_desktop_window(*w))
        return abandon();
    place_window(*w, wr);
    if (!find_window(hwnd))
        return call.ret_handle(HWND(0));
    if (send(*w, WM_CREATE, 0, cs_far) == -1 || !find_window(hwnd))
        return abandon();

    send_size(hwnd);
    send_move(hwnd);
    w = find_window(hwnd);
    if (!w)
        return call.ret_handle(HWND(0));
    // Asks the style argument, because the record's copy had WS_VISIBLE taken out. A child is
    // shown without being activated.
    if (style & WS_VISIBLE)
        show(*w, child ? Activate::No : Activate::Yes);
    return call.ret_handle(find_window(hwnd) ? hwnd : HWND(0));
}

HWND WINAPI CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    kernel::ApiCall call("CreateWindow", kernel::Str{class_name}, kernel::Str{title}, kernel::Hex{style}, x, y,
                         width, height, kernel::Hnd{parent}, kernel::Hnd{menu}, kernel::Hnd{instance},
                         kernel::Ptr{param});
    if (call.fail())
        return call.ret_handle(HWND(0));
    // The same path with no extended style, so both calls create windows alike.
    return call.ret_handle(CreateWindowEx(0, class_name, title, style, x, y, width, height, parent, menu, instance, param));
}

