// The page's one backend: the canvas.
#include "launcher/displays.h"

#include <tuple>

#include "platform/display/web/web_display.h"

namespace launcher {

namespace {

// Offers a single display backend, a table entry whose open function copies screen size, clock
// settings, stop point and desktop from the run's setup into the options of a new WebDisplay.
base::Result<std::unique_ptr<display::ScreenDisplay>> open_web(RunSetup& setup)
{
    const Options& o = setup.options;
    display::WebOptions w;
    std::tie(w.width, w.height) = o.screen.value_or(kDefaultScreen);
    w.virtual_clock = uses_virtual_clock(o);
    // -1 stands for a start time that was not given.
    w.clock_seconds = o.clock_seconds.value_or(-1);
    w.stop_at = o.stop_at;
    w.desktop = desktop_of(setup);
    return std::unique_ptr<display::ScreenDisplay>(std::make_unique<display::WebDisplay>(std::move(w)));
}

constexpr DisplayBackend kBackends[] = {
    {.name = "web", .scripted = false, .foreign_window = false, .visible = true, .runs_here = always,
     .open = open_web},
};

}  // namespace

std::span<const DisplayBackend> display_backends() { return kBackends; }

}  // namespace launcher
