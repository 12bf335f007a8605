// The backend table: Wayland (when this build has it and the environment names a compositor),
// SDL (when this build has it and the environment names a desktop), then headless, which is
// always there; in the browser build the page's canvas alone.
#include "displays.h"

#include <algorithm>

#include "platform/base/clock.h"
#include "platform/display/run_status.h"
#ifdef TESSARING_WEB
#include "platform/display/web/web_display.h"
#else
#include "platform/display/headless/headless_display.h"
#endif
#ifdef TESSARING_HAVE_SDL
#include "platform/display/sdl/sdl_display.h"
#endif
#ifdef TESSARING_HAVE_WAYLAND
#include "platform/display/wayland/wayland_display.h"
#endif

namespace launcher {

namespace {

constexpr std::pair<int, int> kDefaultScreen{640, 480};

bool always(const RunSetup&) { return true; }

display::DesktopSource desktop_of(RunSetup& setup)
{
    return setup.picture ? display::picture_desktop(std::move(*setup.picture)) : display::builtin_desktop();
}

#ifdef TESSARING_WEB
base::Result<std::unique_ptr<display::ScreenDisplay>> open_web(RunSetup& setup)
{
    const Options& o = setup.options;
    display::WebOptions w;
    std::tie(w.width, w.height) = o.screen.value_or(kDefaultScreen);
    w.virtual_clock = uses_virtual_clock(o);
    w.clock_seconds = o.clock_seconds.value_or(-1);
    w.stop_at = o.stop_at;
    w.desktop = desktop_of(setup);
    return std::unique_ptr<display::ScreenDisplay>(std::make_unique<display::WebDisplay>(std::move(w)));
}
#else
base::Result<std::unique_ptr<display::ScreenDisplay>> open_headless(RunSetup& setup)
{
    const Options& o = setup.options;
    const auto [w, h] = o.screen.value_or(kDefaultScreen);
    std::unique_ptr<base::Clock> clock;
    const int64_t start = o.clock_seconds.value_or(-1);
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
#endif

#ifdef TESSARING_HAVE_WAYLAND
bool wayland_runs_here(const RunSetup& setup)
{
    // A window handed over by a screen-saver daemon is an X11 one.
    const Options& o = setup.options;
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
    std::string error;
    int status = 0;
    std::unique_ptr<display::ScreenDisplay> d = display::make_wayland_display(std::move(w), error, status);
    if (!d)
        return base::Error{error, status};
    return d;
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
    s.root_window = o.root && !setup.window_id;
    s.scale = o.scale;
    s.desktop = std::move(setup.picture);
    s.stop_at = o.stop_at;
    s.clock_seconds = o.clock_seconds.value_or(-1);
    base::Result<std::unique_ptr<display::SdlDisplay>> d = display::make_sdl_display(std::move(s));
    if (!d)
        return d.error();
    return std::unique_ptr<display::ScreenDisplay>(std::move(*d));
}
#endif

constexpr DisplayBackend kBackends[] = {
#ifdef TESSARING_WEB
    {.name = "web", .scripted = false, .foreign_window = false, .visible = true, .runs_here = always,
     .open = open_web},
#else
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
#endif
};

}  // namespace

std::span<const DisplayBackend> display_backends() { return kBackends; }

const DisplayBackend* find_display_backend(std::string_view name)
{
    for (const DisplayBackend& b : kBackends)
        if (name == b.name)
            return &b;
    return nullptr;
}

const char* display_taking(bool DisplayBackend::*what)
{
    for (const DisplayBackend& b : kBackends)
        if (b.*what)
            return b.name;
    return "";
}

std::string display_names(std::string_view separator, std::string_view last_separator)
{
    std::vector<std::string_view> names;
    for (const DisplayBackend& b : kBackends)
        names.emplace_back(b.name);
    std::sort(names.begin(), names.end());
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? last_separator : separator;
        text += names[i];
    }
    return text;
}

}  // namespace launcher
