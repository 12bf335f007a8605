// Focus and activation inside USER: who has the keyboard, which top-level is active.
#pragma once

#include <cstdint>

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

HWND focus_window();
HWND active_window();
// How a window comes to be active: by a call, or by a click into it (WA_CLICKACTIVE).
enum class ActivatedBy : uint8_t { Call, Click };
bool activate(Window* w, ActivatedBy by);   // false when the old window refused to let go
void activate_other(Window& leaving);
void set_focus(Window* w);
void window_going(Window& w);              // focus, activation and capture leave w's tree

}  // namespace user
