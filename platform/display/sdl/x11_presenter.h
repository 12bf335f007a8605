// Presenting straight from the screen's pixels to an X window: no second copy of the screen.
#pragma once

#include <memory>

#include "platform/display/sdl/presenter.h"
#include "platform/display/sdl/x11_session.h"

namespace display {

// The session's window must take the screen's pixels as they are (x11::Session::takes_screen_pixels).
std::unique_ptr<Presenter> make_x11_presenter(const x11::Session& session, int scale);

}  // namespace display
