// The desktop picture, what the screen shows before the saver starts: the built-in one, or a
// given one fitted to the screen.
#pragma once

#include "platform/gdi/surface.h"

namespace display {

// A teal patterned desktop with a few windows and icons in the look of the time, laid out in
// proportion to the size so an intro wipe is visible at any resolution.
gdi::Surface make_desktop(int width, int height);

// A given picture on a screen of this size, unscaled: at the top left, cut or on black.
gdi::Surface fit_desktop(const gdi::Surface& picture, int width, int height);

}  // namespace display
