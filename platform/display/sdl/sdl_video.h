// Starting SDL's video on the desktop the environment names, and never on a driver that shows
// nothing (SDL falls back to an invisible one when the X server does not answer).
#pragma once

#include <string>

namespace display {

// The driver the user chose in SDL_VIDEODRIVER; else X11 when DISPLAY is set, Wayland when
// WAYLAND_DISPLAY is. False with a message for the user when none starts.
bool start_sdl_video(std::string& error);
void stop_sdl_video();

}  // namespace display
