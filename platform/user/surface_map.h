// Which surface a window draws on, and where that surface lies on the screen.
#pragma once

#include "forward.h"

namespace display {
class DesktopWindows;
}

namespace user {

// Every top-level with its children draws on the surface this says: the screen, or the
// top-level's own desktop window where the display gives it one.
gdi::Surface* surface_for(const Window& w);
// The screen position of the surface's top-left pixel: the top-level's corner for a surface of
// its own, the screen's corner for the screen.
gdi::Point surface_origin(const Window& w);
// The screen area the surface covers.
gdi::Rect surface_area(const Window& w);
// The display's screen, what GetDC(NULL) draws on; nullptr without a display.
gdi::Surface* screen_surface();
// The display's desktop windows; nullptr where every window draws on the screen.
display::DesktopWindows* desktop_windows();

}  // namespace user
