// The screen on a Wayland compositor: the saver over every output, or each top-level window of
// the platform a window of its own for the settings. No Wayland types here, so the launcher
// can include this beside the platform's own headers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/error.h"
#include "platform/display/screen_display.h"

namespace display {

struct WaylandOptions {
    bool saver = true;                            // false: the settings, a window for each top-level
    std::optional<std::pair<int, int>> screen;    // the settings' screen size (default 640x480)
    std::optional<int> scale;                     // each screen pixel as N x N logical pixels (default 1)
    std::optional<surface::Surface> desktop;      // none: the desktop as it was (saver), or built in
    std::optional<uint32_t> stop_at;
    int64_t clock_seconds = -1;                   // the wall clock at the start; -1: the system's
};

// The environment names a Wayland compositor (WAYLAND_DISPLAY).
bool wayland_desktop_named();

// Connects and shows the first frame; the message and kStatusNoDisplay when it cannot.
base::Result<std::unique_ptr<ScreenDisplay>> make_wayland_display(WaylandOptions options);

}  // namespace display
