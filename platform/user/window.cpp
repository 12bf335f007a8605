// Windows: the window table, creation and destruction, window words, text and family lookups.
#include <algorithm>
#include <cstring>

#include "platform/display/display.h"
#include "platform/kernel/api_call.h"
#include "menu.h"
#include "state.h"

namespace user {

namespace {

kernel::HandleTable<Window, kernel::HandleKind::Window>& table() { return state().windows.table; }

// The record, dead or alive: what a call in progress still holds on to.
Window* find_record(HWND hwnd) { return table().find(hwnd); }

void release_record(HWND hwnd)
{
    Window* w = find_record(hwnd);
    if (!w)
        return;
    --w->calls_in_progress;
    if (w->destroyed && w->calls_in_progress == 0)
        table().remove(hwnd);
}

gdi::Rect initial_rect(DWORD style, Window* parent_w, int x, int y, int cx, int cy)
{
    const bool child = (style & WS_CHILD) != 0;
    const bool overlapped = !child && !(style & WS_POPUP);
    const gdi::Rect screen = screen_bounds();
    if (x == CW_USEDEFAULT || static_cast<int16_t>(x) == CW_USEDEFAULT) {
        if (overlapped) {
            int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
            x = y = step * (state().windows.default_slot++ % 8);
        } else {
            x = y = 0;
        }
    }
    if (cx == CW_USEDEFAULT || static_cast<int16_t>(cx) == CW_USEDEFAULT) {
        if (overlapped) {
            cx = screen.width() * 3 / 4;
            cy = screen.height() * 3 / 4;
        } else {
            cx = cy = 0;
        }
    }
    // Coordinates are 16-bit: what the module passes is taken modulo 2^16, signed.
    x = static_cast<int16_t>(x);
    y = static_cast<int16_t>(y);
    cx = std::max(0, static_cast<int>(static_cast<int16_t>(cx)));
    cy = std::max(0, static_cast<int>(static_cast<int16_t>(cy)));
    gdi::Rect r{x, y, x + cx, y + cy};
    if (child && parent_w)
        r = r.offset(parent_w->client_rect.left, parent_w->client_rect.top);
    return r;
}

// WM_NCDESTROY goes to the children before their parent; then the records go.
void finish_destroy(HWND hwnd)
{
    Window* w = find_record(hwnd);
    if (!w || w->destroyed)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        finish_destroy(k);
    w = find_record(hwnd);
    if (!w || w->destroyed)
        return;
    send(*w, WM_NCDESTROY, 0, 0);
    w = find_record(hwnd);
    if (!w || w->destroyed)
        return;
    kill_window_timers(hwnd);
    drop_messages_for(hwnd);
    release_window_dcs(hwnd);
    drop_system_menu(hwnd);
    unlink_from_parent(*w);
    if (w->cls)
        --w->cls->windows;
    w->data.reset();
    w->destroyed = true;
    if (w->calls_in_progress == 0)
        table().remove(hwnd);
}

void send_destroy(HWND hwnd)
{
    Window* w = find_window(hwnd);
    if (!w)
        return;
    w->destroying = true;
    send(*w, WM_DESTROY, 0, 0);
    w = find_window(hwnd);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        send_destroy(k);
}

bool destroy(Window& w)
{
    const HWND hwnd = w.hwnd;
    if (is_desktop(w))
        return false;
    if (w.destroying)
        return true;   // already on its way: a second DestroyWindow from a handler is a no-op
    w.destroying = true;

    // Owned popups go first, as they could not outlive their owner.
    std::vector<HWND> owned;
    if (!w.is_child())
        for (HWND h : desktop()->children)
            if (Window* o = find_window(h); o && o->owner == hwnd)
                owned.push_back(h);
    for (HWND h : owned)
        if (Window* o = find_window(h))
            destroy(*o);

    if (Window* again = find_window(hwnd)) {
        window_going(*again);
        if (Window* still = find_window(hwnd); still && (still->style & WS_VISIBLE)) {
            ExposeGuard guard(*still);
            still->style &= ~WS_VISIBLE;
        }
    }
    send_destroy(hwnd);
    finish_destroy(hwnd);
    refresh_dcs();
    return true;
}

}  // namespace

Window* find_window(HWND hwnd)
{
    Window* w = table().find(hwnd);
    return w && !w->destroyed ? w : nullptr;
}

Window* desktop()
{
    HWND& hwnd = state().windows.desktop;
    if (Window* d = find_window(hwnd))
        return d;
    auto w = std::make_unique<Window>();
    w->cls = desktop_class();
    w->proc = w->cls ? w->cls->wc.lpfnWndProc : nullptr;
    w->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    w->window_rect = w->client_rect = screen_bounds();
    if (w->cls)
        ++w->cls->windows;
    hwnd = table().add(std::move(w));
    Window* d = find_window(hwnd);
    d->hwnd = hwnd;
    d->parent = 0;
    return d;
}

bool is_desktop(const Window& w) { return w.hwnd == state().windows.desktop; }

Window* parent_of(const Window& w) { return w.parent ? find_window(w.parent) : nullptr; }

Window& top_level_of(Window& w)
{
    Window* cur = &w;
    while (cur->is_child())
        if (Window* p = parent_of(*cur))
            cur = p;
        else
            break;
    return *cur;
}

bool is_visible(const Window& w)
{
    for (const Window* cur = &w; cur; cur = parent_of(*cur)) {
        if (!(cur->style & WS_VISIBLE))
            return false;
        if (is_desktop(*cur))
            return true;
    }
    return false;
}

bool is_enabled(const Window& w) { return !(w.style & WS_DISABLED); }

bool is_topmost(const Window& w)
{
    const Window* cur = &w;
    for (int guard = 0; cur && guard < 64; ++guard) {
        if (cur->ex_style & WS_EX_TOPMOST)
            return true;
        cur = cur->owner ? find_window(cur->owner) : nullptr;
    }
    return false;
}

bool is_descendant(const Window& ancestor, const Window& w)
{
    for (const Window* cur = &w; cur; cur = parent_of(*cur))
        if (cur == &ancestor)
            return true;
    return false;
}

void collect_tree(Window& root, std::vector<HWND>& out)
{
    out.push_back(root.hwnd);
    for (HWND h : root.children)
        if (Window* c = find_window(h))
            collect_tree(*c, out);
}

int get_window_text(Window& w, LPSTR buffer, int size, kernel::ApiCall& call)
{
    buffer[0] = '\0';
    const bool secret = is_password_edit(w.hwnd);   // asked first: WM_GETTEXT may destroy it
    const int n = static_cast<int>(send(w, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)), FarFromPtr(buffer)));
    if (secret) {   // a password field's text never reaches the trace, nor do copies of it
        kernel::trace::mark_secret(buffer, static_cast<size_t>(size));
        call.out("text", kernel::Secret{});
    }
    else
        call.out("text", kernel::Str{buffer});
    return n;
}

LRESULT call_proc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    if (is_platform_proc(proc))
        return proc(hwnd, msg, wParam, lParam);
    kernel::ModuleCallback guard("WndProc", kernel::Hnd{hwnd}, kernel::Msg{msg}, kernel::Hex{wParam},
                                 kernel::Hex{static_cast<uint32_t>(lParam)});
    return proc(hwnd, msg, wParam, lParam);
}

LRESULT send(Window& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = w.hwnd;
    ++w.calls_in_progress;
    LRESULT r = call_proc(w.proc, hwnd, msg, wParam, lParam);
    release_record(hwnd);
    return r;
}

LRESULT send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = find_window(hwnd);
    return w ? send(*w, msg, wParam, lParam) : 0;
}

gdi::Rect to_rect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

RECT to_RECT(const gdi::Rect& r)
{
    return {static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
            static_cast<int16_t>(r.bottom)};
}

gdi::Rect screen_bounds()
{
    if (display::Display* d = display::current())
        return d->screen().bounds();
    return {0, 0, 640, 480};
}

size_t live_windows()
{
    size_t n = 0;
    table().for_each([&](uint16_t h, const Window& w) {
        if (!w.destroyed && h != state().windows.desktop)
            ++n;
    });
    return n;
}

}  // namespace user

using namespace user;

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
    const HWND hwnd = table().add(std::move(record));
    if (!hwnd)
        return call.ret_handle(HWND(0));
    Window* w = find_window(hwnd);
    w->hwnd = hwnd;
    ++cls->windows;
    link_in_z_order(*w, child ? HWND_BOTTOM : HWND_TOP);

    const gdi::Rect& wr = w->window_rect;
    const gdi::Point rel = child ? gdi::Point{wr.left - parent_w->client_rect.left, wr.top - parent_w->client_rect.top}
                                 : gdi::Point{wr.left, wr.top};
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
    const LPARAM cs_far = FarFromPtr(&cs);

    // A window that refuses WM_NCCREATE or WM_CREATE is taken down again: the creation fails.
    auto abandon = [&]() -> HWND {
        if (Window* dead = find_window(hwnd))
            DestroyWindow(dead->hwnd);
        return call.ret_handle(HWND(0));
    };
    if (!send(*w, WM_NCCREATE, 0, cs_far) || !find_window(hwnd))
        return abandon();
    place_window(*w, wr);
    if (!find_window(hwnd))
        return call.ret_handle(HWND(0));
    if (send(*w, WM_CREATE, 0, cs_far) == -1 || !find_window(hwnd))
        return abandon();

    const gdi::Rect cr = w->client_rect;
    const gdi::Point origin = child ? gdi::Point{parent_w->client_rect.left, parent_w->client_rect.top} : gdi::Point{};
    send(*w, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(cr.width()), static_cast<WORD>(cr.height())));
    if (Window* alive = find_window(hwnd))
        send(*alive, WM_MOVE, 0,
             MAKELPARAM(static_cast<WORD>(cr.left - origin.x), static_cast<WORD>(cr.top - origin.y)));
    w = find_window(hwnd);
    if (!w)
        return call.ret_handle(HWND(0));
    if (style & WS_VISIBLE)
        show(*w, true, !child);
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
    return call.ret_handle(CreateWindowEx(0, class_name, title, style, x, y, width, height, parent, menu, instance, param));
}

BOOL WINAPI DestroyWindow(HWND hwnd)
{
    kernel::ApiCall call("DestroyWindow", kernel::Hnd{hwnd});
    if (call.fail())
        return call.ret(FALSE);
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(FALSE);
    return call.ret(destroy(*w) ? TRUE : FALSE);
}

BOOL WINAPI IsWindow(HWND hwnd)
{
    kernel::ApiCall call("IsWindow", kernel::Hnd{hwnd});
    return call.ret(find_window(hwnd) ? TRUE : FALSE);
}

BOOL WINAPI IsWindowVisible(HWND hwnd)
{
    kernel::ApiCall call("IsWindowVisible", kernel::Hnd{hwnd});
    Window* w = find_window(hwnd);
    return call.ret(w && is_visible(*w) ? TRUE : FALSE);
}

BOOL WINAPI IsWindowEnabled(HWND hwnd)
{
    kernel::ApiCall call("IsWindowEnabled", kernel::Hnd{hwnd});
    Window* w = find_window(hwnd);
    return call.ret(w && is_enabled(*w) ? TRUE : FALSE);
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd)
{
    kernel::ApiCall call("IsChild", kernel::Hnd{parent}, kernel::Hnd{hwnd});
    Window* p = find_window(parent);
    Window* w = find_window(hwnd);
    if (!p || !w || p == w)
        return call.ret(FALSE);
    for (Window* cur = w; cur && cur->is_child(); cur = parent_of(*cur))
        if (cur->parent == parent)
            return call.ret(TRUE);
    return call.ret(FALSE);
}

HWND WINAPI GetParent(HWND hwnd)
{
    kernel::ApiCall call("GetParent", kernel::Hnd{hwnd});
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret_handle(HWND(0));
    // As in 16-bit Windows: a child's parent, a popup's owner.
    return call.ret_handle(w->is_child() ? w->parent : w->owner);
}

HWND WINAPI SetParent(HWND hwnd, HWND parent)
{
    kernel::ApiCall call("SetParent", kernel::Hnd{hwnd}, kernel::Hnd{parent});
    if (call.fail())
        return call.ret_handle(HWND(0));
    Window* w = find_window(hwnd);
    Window* np = parent ? find_window(parent) : desktop();
    if (!w || !np || is_desktop(*w) || is_descendant(*w, *np))
        return call.ret_handle(HWND(0));
    Window* op = parent_of(*w);
    const HWND previous = w->is_child() ? w->parent : w->owner;
    {
        ExposeGuard guard(*w);
        guard.moved();
        const gdi::Point old_origin = op ? gdi::Point{op->client_rect.left, op->client_rect.top} : gdi::Point{};
        unlink_from_parent(*w);
        w->parent = np->hwnd;
        link_in_z_order(*w, HWND_TOP);
        const gdi::Rect moved = w->window_rect.offset(np->client_rect.left - old_origin.x,
                                                      np->client_rect.top - old_origin.y);
        place_window(*w, moved);
    }
    refresh_dcs();
    return call.ret_handle(previous);
}

HWND WINAPI GetDesktopWindow(void)
{
    kernel::ApiCall call("GetDesktopWindow");
    return call.ret_handle(desktop()->hwnd);
}

HWND WINAPI FindWindow(LPCSTR class_name, LPCSTR title)
{
    kernel::ApiCall call("FindWindow", kernel::Str{class_name}, kernel::Str{title});
    for (HWND h : desktop()->children) {
        Window* w = find_window(h);
        if (!w)
            continue;
        if (class_name) {
            const bool by_atom = IS_INTRESOURCE(class_name);
            if (by_atom ? w->cls->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(class_name))
                        : !equal_nocase(w->cls->name, class_name))
                continue;
        }
        if (title && !equal_nocase(w->text, title))
            continue;
        return call.ret_handle(h);
    }
    return call.ret_handle(HWND(0));
}

void WINAPI SetWindowText(HWND hwnd, LPCSTR text)
{
    kernel::ApiCall call("SetWindowText", kernel::Hnd{hwnd}, kernel::Str{text});
    if (Window* w = find_window(hwnd))
        send(*w, WM_SETTEXT, 0, FarFromPtr(text));
    call.ret_void();
}

int WINAPI GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    kernel::ApiCall call("GetWindowText", kernel::Hnd{hwnd}, kernel::Ptr{buffer}, size);
    Window* w = find_window(hwnd);
    if (!w || !buffer || size <= 0)
        return call.ret(0);
    return call.ret(get_window_text(*w, buffer, size, call));
}

int WINAPI GetWindowTextLength(HWND hwnd)
{
    kernel::ApiCall call("GetWindowTextLength", kernel::Hnd{hwnd});
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(0);
    return call.ret(static_cast<int>(send(*w, WM_GETTEXTLENGTH, 0, 0)));
}

namespace {

bool extra_fits(const Window& w, int index, int bytes)
{
    return index >= 0 && static_cast<size_t>(index) + static_cast<size_t>(bytes) <= w.extra.size();
}

}  // namespace

WORD WINAPI GetWindowWord(HWND hwnd, int index)
{
    kernel::ApiCall call("GetWindowWord", kernel::Hnd{hwnd}, index);
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(WORD(0));
    switch (index) {
    case GWW_HINSTANCE: return call.ret(static_cast<WORD>(w->instance));
    case GWW_HWNDPARENT: return call.ret(static_cast<WORD>(w->is_child() ? w->parent : w->owner));
    case GWW_ID: return call.ret(static_cast<WORD>(w->is_child() ? w->id : w->menu));
    }
    if (!extra_fits(*w, index, 2))
        return call.ret(WORD(0));
    WORD v;
    std::memcpy(&v, w->extra.data() + index, 2);
    return call.ret(v);
}

WORD WINAPI SetWindowWord(HWND hwnd, int index, WORD value)
{
    kernel::ApiCall call("SetWindowWord", kernel::Hnd{hwnd}, index, value);
    if (call.fail())
        return call.ret(WORD(0));
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(WORD(0));
    WORD old = 0;
    switch (index) {
    case GWW_HINSTANCE:
        old = w->instance;
        w->instance = value;
        return call.ret(old);
    case GWW_ID:
        if (w->is_child()) {
            old = w->id;
            w->id = value;
        } else {
            old = w->menu;
            w->menu = value;
        }
        return call.ret(old);
    case GWW_HWNDPARENT:
        if (w->is_child())
            return call.ret(static_cast<WORD>(SetParent(hwnd, value)));
        old = w->owner;
        if (value == 0 || (find_window(value) && value != hwnd))
            w->owner = value ? top_level_of(*find_window(value)).hwnd : 0;
        return call.ret(old);
    }
    if (!extra_fits(*w, index, 2))
        return call.ret(WORD(0));
    std::memcpy(&old, w->extra.data() + index, 2);
    std::memcpy(w->extra.data() + index, &value, 2);
    return call.ret(old);
}

LONG WINAPI GetWindowLong(HWND hwnd, int index)
{
    kernel::ApiCall call("GetWindowLong", kernel::Hnd{hwnd}, index);
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(LONG(0));
    switch (index) {
    case GWL_STYLE: return call.ret(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return call.ret(static_cast<LONG>(w->ex_style));
    case GWL_WNDPROC: return call.ret(FarFromProc(w->proc));
    }
    if (!extra_fits(*w, index, 4))
        return call.ret(LONG(0));
    LONG v;
    std::memcpy(&v, w->extra.data() + index, 4);
    return call.ret(v);
}

LONG WINAPI SetWindowLong(HWND hwnd, int index, LONG value)
{
    kernel::ApiCall call("SetWindowLong", kernel::Hnd{hwnd}, index, kernel::Hex{static_cast<uint32_t>(value)});
    if (call.fail())
        return call.ret(LONG(0));
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(LONG(0));
    LONG old = 0;
    switch (index) {
    case GWL_STYLE:
        old = static_cast<LONG>(w->style);
        w->style = static_cast<DWORD>(value);
        return call.ret(old);
    case GWL_EXSTYLE:
        old = static_cast<LONG>(w->ex_style);
        w->ex_style = static_cast<DWORD>(value);
        return call.ret(old);
    case GWL_WNDPROC: {
        WNDPROC proc = FarProc<WNDPROC>(value);
        if (!proc)
            return call.ret(LONG(0));   // not a far address this platform handed out
        old = FarFromProc(w->proc);
        w->proc = proc;
        return call.ret(old);
    }
    }
    if (!extra_fits(*w, index, 4))
        return call.ret(LONG(0));
    std::memcpy(&old, w->extra.data() + index, 4);
    std::memcpy(w->extra.data() + index, &value, 4);
    return call.ret(old);
}

int WINAPI GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    kernel::ApiCall call("GetClassName", kernel::Hnd{hwnd}, kernel::Ptr{buffer}, size);
    Window* w = find_window(hwnd);
    if (!w || !w->cls || !buffer || size <= 0)
        return call.ret(0);
    return call.ret(static_cast<int>(copy_text(w->cls->name, buffer, static_cast<size_t>(size))));
}

LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    kernel::ApiCall call("CallWindowProc", proc, kernel::Hnd{hwnd}, kernel::Msg{msg}, kernel::Hex{wParam},
                         kernel::Hex{static_cast<uint32_t>(lParam)});
    if (!proc)
        return call.ret(LRESULT(0));
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(call_proc(proc, hwnd, msg, wParam, lParam));
    ++w->calls_in_progress;
    LRESULT r = call_proc(proc, hwnd, msg, wParam, lParam);
    release_record(hwnd);
    return call.ret(r);
}
