// USER as the rest of the platform sees it: system classes, window internals for the dialog
// manager and controls, the end of the run, caption painting and test support.
#pragma once

#include <cstddef>
#include <string>

#include "platform/api/windows.h"

namespace user {

// Classes whose procedures are platform code (BUTTON, EDIT, STATIC, the dialog class, the
// desktop): global to every instance, called without the module-callback guard. Returns the
// class atom, 0 when the name is taken or the record is incomplete.
ATOM register_system_class(const WNDCLASS& wc);
// Procedures of system classes: calling them never counts as calling the module.
bool is_platform_proc(WNDPROC proc);

// The end of the run, as the display reported it: from then on every GetMessage returns FALSE
// and PeekMessage reports WM_QUIT, so every modal loop unwinds.
bool run_ended();
int run_end_status();
const std::string& run_end_reason();
// Ends the run with that status; false when it has ended already.
bool end_run_requested(const std::string& why, int status);

// Paints the non-client area (frame and caption) as DefWindowProc does for WM_NCPAINT.
void paint_nonclient(HWND hwnd);

// Tests: everything back to the start (windows and their system menus, module classes, timers,
// hooks, queue, focus, capture, key and cursor state, the run's end) without sending any message.
void reset_for_tests();
size_t live_windows();   // the desktop not counted
size_t live_timers();
size_t live_hooks();

}  // namespace user
