// Test support: USER back to its starting state, without a message to anyone.
#include "menu.h"
#include "window.h"

namespace user {

void reset_for_tests()
{
    free_all_windows();
    clear_menus();
    clear_module_classes();
    clear_timers();
    clear_hooks();
    clear_queue();
    forget_focus_state();
    clear_input_state();
    release_system_brushes();
}

}  // namespace user
