// What the desktop asks of the windows or tells them: to close one, to take a new screen size,
// and for desktop windows that one was moved, uncovered or given the keyboard.
#pragma once

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

// A window manager's close (its close box, Alt+F4 to it) for a desktop window, or for the
// display's one window (0).
void close_request(display::WindowId window, DWORD time);
// The display's screen has a new size.
void screen_resized();
// The desktop window lost what it showed.
void desktop_exposed(display::WindowId window);
// The desktop put the desktop window's top-left corner at x, y.
void desktop_moved(display::WindowId window, int x, int y);
// The desktop gave the desktop window the keyboard; 0: another program has it.
void desktop_activated(display::WindowId window);

}  // namespace user
