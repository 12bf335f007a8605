// Starting SDL's video on the desktop the environment names, and never on a driver that shows
// nothing (SDL falls back to an invisible one when the X server does not answer).
#pragma once

#include "platform/base/error.h"

namespace display {

// The driver the user chose in SDL_VIDEODRIVER; else X11 when DISPLAY is set, Wayland when
// WAYLAND_DISPLAY is. An error (no display) for the user when none starts.
base::Result<void> start_sdl_video();
void stop_sdl_video();

}  // namespace display
