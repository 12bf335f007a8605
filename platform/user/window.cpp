// Windows: the window table, and what it answers about a window and its family.
#include "window.h"

#include "platform/base/ascii.h"
#include "platform/kernel/api_call.h"
#include "class.h"
#include "desktop.h"
#include "geometry.h"
#include "state.h"
#include "text.h"
#include "user.h"

namespace user {

namespace {

// Resolves handles through one table in USER's shared state, where a record is first live, then
// destroyed but kept while calls on it still run. find_record sees both stages and find_window
// only the first, so the family walks and the API entries stop resolving a handle once its window
// is destroyed. Windows refer to one another by handle and look it up again at each step, so a
// stale link ends a walk or is skipped. The desktop is a record in the same table, made on first
// request.
kernel::HandleTable<Window, kernel::HandleKind::Window>& table() { return state().windows.table; }

}  // namespace

Window* find_record(HWND hwnd) { return table().find(hwnd); }

HWND add_record(std::unique_ptr<Window> record)
{
    const HWND hwnd = table().add(std::move(record));
    // The handle exists only once the table has taken the record, so it is written back here.
    if (Window* w = find_record(hwnd))
        w->hwnd = hwnd;
    return hwnd;
}

void release_record(HWND hwnd)
{
    Window* w = find_record(hwnd);
    if (!w)
        return;
    // Whichever comes last frees the record. With two nested calls, retire_record only marks it;
    // the releases then count 2 to 1 to 0, and the second removes it.
    --w->calls_in_progress;
    if (w->destroyed && w->calls_in_progress == 0)
        table().remove(hwnd);
}

// With no call in progress the record is freed here, so the caller must not touch w afterwards.
void retire_record(Window& w)
{
    w.destroyed = true;
    if (w.calls_in_progress == 0)
        table().remove(w.hwnd);
}

Window* find_window(HWND hwnd)
{
    Window* w = table().find(hwnd);
    return w && !w->destroyed ? w : nullptr;
}

Window* desktop()
{
    // A reference, so the assignment below stores the handle that is_desktop compares with.
    HWND& hwnd = state().windows.desktop;
    if (Window* d = find_window(hwnd))
        return d;
    auto w = std::make_unique<Window>();
    w->cls = find_class(kDesktopClass, 0);
    w->proc = w->cls ? w->cls->wc.lpfnWndProc : nullptr;
    w->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    w->window_rect = w->client_rect = screen_bounds();
    if (w->cls)
        ++w->cls->windows;
    hwnd = add_record(std::move(w));
    return find_window(hwnd);
}

bool is_desktop(const Window& w) { return w.hwnd == state().windows.desktop; }

Window* parent_of(const Window& w) { return w.parent ? find_window(w.parent) : nullptr; }

Window& top_level_of(Window& w)
{
    Window* cur = &w;
    // A popup is its own top level. A child whose parent no longer resolves ends the climb and is
    // returned itself.
    while (cur->is_child())
        if (Window* p = parent_of(*cur))
            cur = p;
        else
            break;
    return *cur;
}

const Window& top_level_of(const Window& w) { return top_level_of(const_cast<Window&>(w)); }

bool is_visible(const Window& w)
{
    // The climb has to reach the desktop: a window cut off from it is not visible, even with
    // WS_VISIBLE set.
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
    // At most 64 windows of the owner chain are looked at, so owners that form a loop cannot hang
    // the walk.
    for (int guard = 0; cur && guard < 64; ++guard) {
        if (cur->ex_style & WS_EX_TOPMOST)
            return true;
        cur = cur->owner ? find_window(cur->owner) : nullptr;
    }
    return false;
}

bool is_descendant(const Window& ancestor, const Window& w)
{
    // A window counts as its own descendant, and popups descend from the desktop; IsChild accepts
    // neither.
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

size_t live_windows()
{
    size_t n = 0;
    // The table also holds destroyed records waiting for their calls to end, hence the test.
    table().for_each([&](uint16_t h, const Window& w) {
        if (!w.destroyed && h != state().windows.desktop)
            ++n;
    });
    return n;
}

}  // namespace user

using namespace user;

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
    // Stops at the first window without WS_CHILD, so ownership never counts as being a child.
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

HWND WINAPI GetDesktopWindow(void)
{
    kernel::ApiCall call("GetDesktopWindow");
    return call.ret_handle(desktop()->hwnd);
}

HWND WINAPI FindWindow(LPCSTR class_name, LPCSTR title)
{
    kernel::ApiCall call("FindWindow", kernel::Str{class_name}, kernel::Str{title});
    // Children are kept topmost first, so the frontmost matching top-level wins. A null class name
    // or title matches anything.
    for (HWND h : desktop()->children) {
        Window* w = find_window(h);
        if (!w)
            continue;
        if (class_name) {
            // A class name may be an atom carried in the pointer value itself, which must not be
            // read as a string.
            const bool by_atom = IS_INTRESOURCE(class_name);
            if (by_atom ? w->cls->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(class_name))
                        : !base::ascii_equal_nocase(w->cls->name, class_name))
                continue;
        }
        if (title && !base::ascii_equal_nocase(w->text, title))
            continue;
        return call.ret_handle(h);
    }
    return call.ret_handle(HWND(0));
}

