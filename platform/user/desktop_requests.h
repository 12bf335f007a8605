// What the desktop asks of the windows: to close one, or to take a new screen size.
#pragma once

#include "platform/api/windows.h"

namespace user {

// A window manager's close (its close box, Alt+F4 to it) for the display's window.
void close_request(DWORD time);
// The display's screen has a new size.
void screen_resized();

}  // namespace user
