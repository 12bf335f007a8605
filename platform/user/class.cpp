// Window classes: RegisterClass, UnregisterClass, GetClassInfo and the platform's own classes.
#include "class.h"

#include <algorithm>
#include <list>

#include "platform/base/ascii.h"
#include "platform/kernel/api_call.h"
#include "state.h"
#include "text.h"
#include "window.h"

namespace user {

namespace {

// A list, so that the WindowClass pointers handed out by find_class stay valid while other classes
// are added or erased.
std::list<WindowClass>& module_classes() { return state().classes.module; }

ATOM new_atom()
{
    ATOM& next = state().classes.next_atom;
    const ATOM atom = next;
    // Wraps from 0xFFFF to 0xC000 and so never steps on to 0, which callers take as failure.
    next = static_cast<ATOM>(next == 0xFFFF ? 0xC000 : next + 1);
    return atom;
}

bool name_matches(const WindowClass& c, LPCSTR name)
{
    // This test must come first: an atom passed in place of a name is a small number, not an
    // address that may be read as text.
    if (IS_INTRESOURCE(name))
        return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return base::ascii_equal_nocase(c.name, name);
}

bool valid_record(const WNDCLASS* wc)
{
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName)
        return false;
    if (!IS_INTRESOURCE(wc->lpszClassName) && wc->lpszClassName[0] == '\0')
        return false;
    if (IS_INTRESOURCE(wc->lpszClassName))
        return false;   // a class is named by text; atoms are what registering gives back
    // The sizes are signed, so negatives need their own test. 0 to 4096 pass; -1 and 4097 do not.
    return wc->cbClsExtra >= 0 && wc->cbWndExtra >= 0 && wc->cbClsExtra <= 4096 && wc->cbWndExtra <= 4096;
}

WindowClass make_record(const WNDCLASS& wc)
{
    WindowClass c;
    c.atom = new_atom();
    c.name = wc.lpszClassName;
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName))
        c.menu_name = wc.lpszMenuName;
    // The record owns copies of the texts, and the caller's pointers are cleared because its
    // buffers may be gone later. A menu given by number is no pointer and stays in
    // wc.lpszMenuName, with menu_name left empty.
    c.wc = wc;
    c.wc.lpszClassName = nullptr;
    if (!IS_INTRESOURCE(wc.lpszMenuName))
        c.wc.lpszMenuName = nullptr;
    return c;
}

}  // namespace

WindowClass* find_class(LPCSTR name, HINSTANCE instance)
{
    // Must precede the search, or the system classes might not be registered yet.
    start_user();
    if (!name)
        return nullptr;
    // The instance's own classes come first, so a module may shadow a system class.
    for (WindowClass& c : module_classes())
        if (c.wc.hInstance == instance && name_matches(c, name))
            return &c;
    // Another instance's class is found only if it was registered with CS_GLOBALCLASS.
    for (WindowClass& c : module_classes())
        if ((c.wc.style & CS_GLOBALCLASS) && name_matches(c, name))
            return &c;
    for (WindowClass& c : state().classes.system)
        if (name_matches(c, name))
            return &c;
    return nullptr;
}

ATOM register_system_class(const WNDCLASS& wc)
{
    if (!valid_record(&wc))
        return 0;
    std::list<WindowClass>& system = state().classes.system;
    // Only system classes are compared, so a module's class of the same name does not stop the
    // registration.
    for (const WindowClass& c : system)
        if (name_matches(c, wc.lpszClassName))
            return 0;
    system.push_back(make_record(wc));
    return system.back().atom;
}

}  // namespace user

using namespace user;

ATOM WINAPI RegisterClass(const WNDCLASS* wc)
{
    kernel::ApiCall call("RegisterClass", wc ? kernel::Str{wc->lpszClassName} : kernel::Str{nullptr});
    if (call.fail())
        return call.ret(ATOM(0));
    if (!valid_record(wc))
        return call.ret(ATOM(0));
    // Names need to be unique only within one instance: two instances may both register the same
    // name, and either may reuse a system class's name, which find_class then finds first for that
    // instance.
    for (const WindowClass& c : module_classes())
        if (c.wc.hInstance == wc->hInstance && name_matches(c, wc->lpszClassName))
            return call.ret(ATOM(0));
    module_classes().push_back(make_record(*wc));
    return call.ret(module_classes().back().atom);
}

BOOL WINAPI UnregisterClass(LPCSTR class_name, HINSTANCE instance)
{
    kernel::ApiCall call("UnregisterClass", kernel::Str{class_name}, kernel::Hnd{instance});
    if (call.fail())
        return call.ret(FALSE);
    std::list<WindowClass>& classes = module_classes();
    // Searches the module list for this very instance, unlike find_class, so system classes and
    // other instances' global classes cannot be removed here.
    auto it = std::find_if(classes.begin(), classes.end(), [&](const WindowClass& c) {
        return c.wc.hInstance == instance && name_matches(c, class_name);
    });
    // Windows reach their class through a pointer, as GetClassName does with w->cls, so erasing a
    // class in use would leave them dangling.
    if (it == classes.end() || it->windows > 0)
        return call.ret(FALSE);
    classes.erase(it);
    return call.ret(TRUE);
}

BOOL WINAPI GetClassInfo(HINSTANCE instance, LPCSTR class_name, WNDCLASS* wc)
{
    kernel::ApiCall call("GetClassInfo", kernel::Hnd{instance}, kernel::Str{class_name});
    if (call.fail())
        return call.ret(FALSE);
    const WindowClass* c = find_class(class_name, instance);
    if (!c || !wc)
        return call.ret(FALSE);
    *wc = c->wc;
    // Gives back the caller's own argument, which may be an atom instead of text.
    wc->lpszClassName = class_name;
    // This points into the class record and holds only while the class stays registered. A numeric
    // menu id already came over with the copy of wc.
    if (!c->menu_name.empty())
        wc->lpszMenuName = c->menu_name.c_str();
    return call.ret(TRUE);
}

int WINAPI GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    kernel::ApiCall call("GetClassName", kernel::Hnd{hwnd}, kernel::Ptr{buffer}, size);
    Window* w = find_window(hwnd);
    if (!w || !w->cls || !buffer || size <= 0)
        return call.ret(0);
    return call.ret(static_cast<int>(copy_text(w->cls->name, buffer, static_cast<size_t>(size))));
}
