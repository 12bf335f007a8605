// USER as the rest of the platform sees it: the end of the run and test support.
#pragma once

#include <cstddef>
#include <string>

namespace user {

// The end of the run, as the display reported it: from then on every GetMessage returns FALSE
// and PeekMessage reports WM_QUIT, so every modal loop unwinds.
bool run_ended();
int run_end_status();
const std::string& run_end_reason();
// Ends the run with that status; false when it has ended already.
bool end_run_requested(const std::string& why, int status);

// The task has returned: the brushes USER keeps for the system colours go back to GDI (made
// again on first use), so what GDI still counts as live is what the module left behind.
void release_system_brushes();

// Tests: everything back to the start (windows and their system menus, module classes, timers,
// hooks, queue, focus, capture, key and cursor state, the run's end) without sending any message.
void reset_for_tests();
size_t live_windows();   // the desktop not counted
size_t live_timers();
size_t live_hooks();

}  // namespace user
