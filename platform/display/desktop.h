// The desktop picture, what the screen shows before the saver starts: the built-in one, or a
// given one fitted to the screen; and the desktop as a source that draws it again when asked.
#pragma once

#include <functional>

#include "platform/surface/surface.h"

namespace display {

// Draws the desktop picture onto a surface of the screen's size. A display keeps the source
// rather than the picture: the screen starts as the picture, and only when a window uncovers
// the desktop is the picture made again.
using DesktopSource = std::function<void(surface::Surface& into)>;

// A teal patterned desktop with a few windows and icons in the look of the time, laid out in
// proportion to the size so an intro wipe is visible at any resolution.
void draw_desktop(surface::Surface& into);
surface::Surface make_desktop(int width, int height);

DesktopSource builtin_desktop();   // drawn anew: nothing is kept
// A given picture, kept, on a screen of any size unscaled: at the top left, cut or on black.
DesktopSource picture_desktop(surface::Surface picture);

}  // namespace display
