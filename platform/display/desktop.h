// The built-in desktop picture: what the screen shows before the saver starts, unless the
// launcher is given one.
#pragma once

#include "platform/gdi/surface.h"

namespace display {

// A teal patterned desktop with a few windows and icons in the look of the time, laid out in
// proportion to the size so an intro wipe is visible at any resolution.
gdi::Surface make_desktop(int width, int height);

}  // namespace display
