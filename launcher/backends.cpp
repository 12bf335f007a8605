// The native backends, in the order an automatic choice tries them: Wayland (when this build has
// it and the environment names a compositor), SDL (when this build has it and the environment
// names a desktop), then headless, which is always there.
#include "displays.h"

#include "platform/base/clock.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/run_status.h"
#ifdef TESSARING_HAVE_SDL
#include "platform/display/sdl/sdl_display.h"
#endif
#ifdef TESSARING_HAVE_WAYLAND
#include "platform/display/wayland/wayland_display.h"
#endif

namespace launcher {

namespace {

// Fills the display completely, with clock, desktop, input, snapshots and stop time, before
// handing it over. It has no error path of its own, so headless can serve as the last resort.
base::Result<std::unique_ptr<display::ScreenDisplay>> open_headless(RunSetup& setup)
{
    const Options& o = setup.options;
    const auto [w, h] = o.screen.value_or(kDefaultScreen);
    std::unique_ptr<base::Clock> clock;
    // -1 means no --clock was given. The option parser accepts only 0 and up, so a real start time
    // cannot be mistaken for it.
    const int64_t start = o.clock_seconds.value_or(-1);
    // A virtual clock needs a definite start, so without --clock it begins at the current real
    // time. --clock 0 passes the test and stays 0.
    if (uses_virtual_clock(o))
        clock = std::make_unique<base::VirtualClock>(start >= 0 ? start : base::RealClock().unix_seconds());
    else
        clock = std::make_unique<base::RealClock>(start);
    auto d = std::make_unique<display::HeadlessDisplay>(w, h, std::move(clock), desktop_of(setup));
    for (const display::InputEvent& e : setup.input)
        d->queue_input(e);
    for (const Snapshot& s : o.snapshots)
        d->schedule_snapshot(s.ms, s.path);
    d->set_stop_at(o.stop_at);
    return std::unique_ptr<display::ScreenDisplay>(std::move(d));
}

#ifdef TESSARING_HAVE_WAYLAND
bool wayland_runs_here(const RunSetup& setup)
{
    // A window handed over by a screen-saver daemon is an X11 one.
    const Options& o = setup.options;
    // One false condition is enough to pass Wayland over and let the automatic choice try the next
    // record. The environment is asked last, only when the run itself would fit.
    return o.input.empty() && o.snapshots.empty() && !setup.hack && display::wayland_desktop_named();
}

base::Result<std::unique_ptr<display::ScreenDisplay>> open_wayland(RunSetup& setup)
{
    const Options& o = setup.options;
    display::WaylandOptions w;
    w.saver = setup.saver;
    w.screen = o.screen;
    w.scale = o.scale;
    w.desktop = std::move(setup.picture);
    w.stop_at = o.stop_at;
    w.clock_seconds = o.clock_seconds.value_or(-1);
    return display::make_wayland_display(std::move(w));
}
#endif

#ifdef TESSARING_HAVE_SDL
bool sdl_runs_here(const RunSetup& setup)
{
    // Scripted input and snapshots only exist headless.
    const Options& o = setup.options;
    return o.input.empty() && o.snapshots.empty() && (setup.hack || display::sdl_desktop_named());
}

base::Result<std::unique_ptr<display::ScreenDisplay>> open_sdl(RunSetup& setup)
{
    const Options& o = setup.options;
    display::SdlOptions s;
    s.saver = setup.saver;
    s.screen = o.screen;
    s.window_id = setup.window_id;
    // A window number wins over --root: the root window is used only when neither --window-id nor
    // the environment supplied one.
    s.root_window = o.root && !setup.window_id;
    s.scale = o.scale;
    s.desktop = std::move(setup.picture);
    s.stop_at = o.stop_at;
    s.clock_seconds = o.clock_seconds.value_or(-1);
    base::Result<std::unique_ptr<display::SdlDisplay>> d = display::make_sdl_display(std::move(s));
    if (!d)
        return d.error();
    // The pointer is moved out of the SDL result and converted to the base type, because this
    // function's Result holds a ScreenDisplay pointer.
    return std::unique_ptr<display::ScreenDisplay>(std::move(*d));
}
#endif

// Order is priority. Headless has to stay last, since its runs_here always holds and a record
// after it would never be reached by an automatic choice.
constexpr DisplayBackend kBackends[] = {
#ifdef TESSARING_HAVE_WAYLAND
    {.name = "wayland", .scripted = false, .foreign_window = false, .visible = true, .runs_here = wayland_runs_here,
     .open = open_wayland},
#endif
#ifdef TESSARING_HAVE_SDL
    {.name = "sdl", .scripted = false, .foreign_window = true, .visible = true, .runs_here = sdl_runs_here,
     .open = open_sdl},
#endif
    {.name = "headless", .scripted = true, .foreign_window = false, .visible = false, .runs_here = always,
     .open = open_headless},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const DisplayBackend> display_backends() { return kBackends; }

}  // namespace launcher
