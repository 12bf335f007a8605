// The screen shown in an SDL2 window: full screen over every monitor for the saver, a window of
// the screen's size for the settings, or a foreign window handed over by a screen-saver daemon.
// No SDL types here, so the launcher can include this beside the platform's own headers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/error.h"
#include "platform/display/screen_display.h"

namespace display {

struct SdlOptions {
    bool saver = true;                            // the saver; false: a window of `screen` size
    std::optional<std::pair<int, int>> screen;    // the settings window's size (default 640x480)
    std::optional<unsigned long> window_id;       // hack mode: draw into this X11 window
    bool root_window = false;                     // hack mode: draw on the X11 root window
    std::optional<int> scale;                     // each screen pixel as N x N; none: from the DPI
    std::optional<surface::Surface> desktop;      // none: the desktop as it was (saver), or built in
    std::optional<uint32_t> stop_at;
    int64_t clock_seconds = -1;                   // the wall clock at the start; -1: the system's
};

// Ends a run at its bound (status 3) or on a stop signal (5); a desktop close request is an
// event, for the window it concerns to answer.
class SdlDisplay : public ScreenDisplay {
protected:
    using ScreenDisplay::ScreenDisplay;
};

// The environment names a desktop (DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER).
bool sdl_desktop_named();

// Opens the window and shows the first frame; the error says why it cannot, with the run's
// exit status (bad usage for a bad window, no display otherwise).
base::Result<std::unique_ptr<SdlDisplay>> make_sdl_display(SdlOptions options);

// The scale a screen of this resolution wants: 2 at 192 dpi, at least 1.
int scale_for_dpi(int dpi);

}  // namespace display
