// Window classes: the records behind RegisterClass and the platform's own classes.
#pragma once

#include <string>

#include "platform/api/windows.h"

namespace user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;        // as registered; looked up without regard to case
    std::string menu_name;
    WNDCLASS wc{};           // name pointers not kept: see name and menu_name
    int windows = 0;         // live windows of the class; a class in use cannot go
};

// Registers the system classes, once per state; find_class calls it.
void start_user();
// The instance's own class of that name or atom, else a global one, else a system class.
WindowClass* find_class(LPCSTR name, HINSTANCE instance);
// Classes whose procedures are platform code (BUTTON, EDIT, STATIC, the dialog class, the
// desktop, menu pop-ups): global to every instance. Returns the class atom, 0 when the name is
// taken or the record is incomplete.
ATOM register_system_class(const WNDCLASS& wc);
// Procedures of system classes: calling them never counts as calling the module.
bool is_platform_proc(WNDPROC proc);

}  // namespace user
