// Presenting through SDL's window surface: what every SDL video driver can do.
#pragma once

#include <memory>

#include "platform/display/sdl/presenter.h"

struct SDL_Window;

namespace display {

// The window surface is a second copy of the screen; where X11 is there, X11Presenter avoids it.
std::unique_ptr<Presenter> make_surface_presenter(SDL_Window* window, int scale);

}  // namespace display
