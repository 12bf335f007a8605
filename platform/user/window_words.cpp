// Window words and longs: GetWindowWord, SetWindowWord, GetWindowLong and SetWindowLong, the
// fields Windows names and the class's extra bytes.
#include <cstring>

#include "platform/kernel/api_call.h"
#include "window.h"

using namespace user;

namespace {

// Reads and writes 16-bit and 32-bit values kept with a window. An index first goes through a
// switch over the fields Windows names, and what is left counts as a byte offset into the window's
// extra bytes. There extra_fits demands a non-negative index and room for the whole value: with 4
// extra bytes, a WORD fits at 2 but not at 3, since 3 + 2 is 5. The setters return the old value,
// and 0 also stands for a stale handle or an index that does not fit.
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
    // One index serves two fields: a child answers with its control id, a top-level window with
    // its menu.
    case GWW_ID: return call.ret(static_cast<WORD>(w->is_child() ? w->id : w->menu));
    }
    if (!extra_fits(*w, index, 2))
        return call.ret(WORD(0));
    WORD v;
    // Copied bytewise because the offset may be odd, where reading through a WORD pointer would be
    // misaligned.
    std::memcpy(&v, w->extra.data() + index, 2);
    return call.ret(v);
}

WORD WINAPI SetWindowWord(HWND hwnd, int index, WORD value)
{
    kernel::ApiCall call("SetWindowWord", kernel::Hnd{hwnd}, index, value);
    // Tested before the lookup, so a call made to fail leaves the window as it was.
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
        // A child's parent is more than a field: SetParent also relinks the sibling lists and
        // moves the rectangles, and it returns the previous parent as the old value.
        if (w->is_child())
            return call.ret(static_cast<WORD>(SetParent(hwnd, value)));
        old = w->owner;
        // The owner is stored as the top-level window of the given handle, so naming a control
        // makes its dialog the owner. 0 clears the owner.
        if (value == 0 || (find_window(value) && value != hwnd))
            w->owner = value ? top_level_of(*find_window(value)).hwnd : 0;
        return call.ret(old);
    }
    if (!extra_fits(*w, index, 2))
        return call.ret(WORD(0));
    // The old bytes must be taken before the next copy overwrites them.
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
        // Replaces all the style bits, so a caller changing one must pass the others back as read.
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
        // Taken before the swap: a caller that subclasses the window needs the former procedure to
        // pass messages on.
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
