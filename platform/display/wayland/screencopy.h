// The desktop as it is, read from the compositor through wlr-screencopy: each output's picture,
// put together at the outputs' places on a picture of the screen.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/display/wayland/connection.h"
#include "platform/surface/surface.h"

namespace display::wl {

struct OutputArea {
    const Output* output;
    surface::Rect area;   // where it lies on the screen, in screen pixels
};

// A picture of width x height with each output's content fitted into its area; none when the
// compositor offers no screencopy or any output could not be read. Waits at most timeout_ms.
std::optional<surface::Surface> read_outputs(Connection& c, std::span<const OutputArea> outputs, int width, int height,
                                             int timeout_ms);

}  // namespace display::wl
