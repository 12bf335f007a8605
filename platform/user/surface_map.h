// Which surface a window draws on.
#pragma once

#include "forward.h"

namespace user {

// Every top-level with its children draws on the surface this says; today the screen.
gdi::Surface* surface_for(const Window& w);
// The display's screen, what GetDC(NULL) draws on; nullptr without a display.
gdi::Surface* screen_surface();

}  // namespace user
