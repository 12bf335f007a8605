// Focus and activation inside USER: who has the keyboard, which top-level is active.
#pragma once

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

HWND focus_window();
HWND active_window();
bool activate(Window* w, bool by_click);   // false when the old window refused to let go
void activate_other(Window& leaving);
void set_focus(Window* w);
void window_going(Window& w);              // focus, activation and capture leave w's tree

}  // namespace user
