// The screen shown in an SDL2 window: full screen for the saver, a desktop-sized window for the
// settings, or a foreign window handed over by a screen-saver daemon. No SDL types here, so the
// launcher can include this beside the platform's own headers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/display/display.h"
#include "platform/display/run_end.h"

namespace display {

struct SdlOptions {
    bool full_screen = true;                      // the saver; false: a window of `screen` size
    std::optional<std::pair<int, int>> screen;    // full screen: the real screen's size unless given
    std::optional<unsigned long> window_id;       // draw into this window (XSCREENSAVER_WINDOW)
    std::optional<surface::Surface> desktop;          // none: the built-in picture
    std::optional<uint32_t> stop_at;
};

// SDL's video starts here (a display server is reachable).
bool sdl_video_available();

// Ends a run at its bound (status 3), on a stop signal (5), or when the window is closed (0).
class SdlDisplay : public Display, public RunEnd {};

// Opens the window; nullptr with error set when SDL or the window cannot be made.
std::unique_ptr<SdlDisplay> make_sdl_display(const SdlOptions& options, kernel::Clock& clock, std::string& error);

}  // namespace display
