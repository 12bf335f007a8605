// The desktop picture, what the screen shows before the saver starts: the built-in one, or a
// given one fitted to the screen.
#pragma once

#include "platform/surface/surface.h"

namespace display {

// A teal patterned desktop with a few windows and icons in the look of the time, laid out in
// proportion to the size so an intro wipe is visible at any resolution.
surface::Surface make_desktop(int width, int height);

// A given picture on a screen of this size, unscaled: at the top left, cut or on black.
surface::Surface fit_desktop(const surface::Surface& picture, int width, int height);

}  // namespace display
