// Top-level windows on desktop windows of their own, where the display has them: each made with
// its window and let go with it, and the desktop kept in step with what USER decides.
#pragma once

#include "forward.h"

namespace user {

// A new top-level's desktop window, hidden until the window shows; false when the display has
// desktop windows and made none (the window could not be seen).
bool make_desktop_window(Window& top);
void drop_desktop_window(Window& top);
// Tells the desktop what changed of the top-levels since it was last told: places, sizes,
// visibility, titles and stacking.
void keep_desktop_in_step();
// The window became the active one: the desktop gives it the keyboard, unless it has it.
void tell_desktop_active(const Window& top);
// The desktop said this window has its keyboard now.
void desktop_says_active(display::WindowId id);
// The top-level that this desktop window shows; nullptr for none.
Window* window_on_desktop(display::WindowId id);

}  // namespace user
