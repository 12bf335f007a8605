// The backend table: headless (always there) and SDL (when this build has it and the
// environment names a desktop).
#include "displays.h"

#include "platform/base/clock.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/run_status.h"
#ifdef TESSARING_HAVE_SDL
#include "platform/display/sdl/sdl_display.h"
#endif

namespace launcher {

namespace {

constexpr std::pair<int, int> kDefaultScreen{640, 480};

bool always(const RunSetup&) { return true; }

// Leaves the error and status parameters unnamed because it has no failure to report; the
// signature only matches the function pointer in the table.
std::unique_ptr<display::ScreenDisplay> open_headless(RunSetup& setup, std::string&, int&)
{
    const Options& o = setup.options;
    const auto [w, h] = o.screen.value_or(kDefaultScreen);
    std::unique_ptr<base::Clock> clock;
    const int64_t start = o.clock_seconds.value_or(-1);
    if (uses_virtual_clock(o))
        clock = std::make_unique<base::VirtualClock>(start >= 0 ? start : base::RealClock().unix_seconds());
    else
        clock = std::make_unique<base::RealClock>(start);
    // The picture is moved out of the setup, so the setup no longer holds a usable one after this
    // call.
    display::DesktopSource desktop =
        setup.picture ? display::picture_desktop(std::move(*setup.picture)) : display::builtin_desktop();
    auto d = std::make_unique<display::HeadlessDisplay>(w, h, std::move(clock), std::move(desktop));
    for (const display::InputEvent& e : setup.input)
        d->queue_input(e);
    for (const Snapshot& s : o.snapshots)
        d->schedule_snapshot(s.ms, s.path);
    d->set_stop_at(o.stop_at);
    return d;
}

#ifdef TESSARING_HAVE_SDL
bool sdl_wanted(const RunSetup& setup)
{
    // Scripted input and snapshots only exist headless.
    const Options& o = setup.options;
    // A given window is reason enough to choose SDL, even when the environment names no desktop.
    // Without one, the environment decides.
    return o.input.empty() && o.snapshots.empty() && (setup.hack || display::sdl_desktop_named());
}

// On failure returns null with error and status filled in; on success both are left as the caller
// set them.
std::unique_ptr<display::ScreenDisplay> open_sdl(RunSetup& setup, std::string& error, int& status)
{
    const Options& o = setup.options;
    display::SdlOptions s;
    // Two ways lead to saver mode: a given window, whatever the tail says, or a tail that asks for
    // the saver.
    s.saver = setup.hack || is_saver_tail(setup.tail);
    s.screen = o.screen;
    s.window_id = setup.window_id;
    s.root_window = o.root && !setup.window_id;
    s.scale = o.scale;
    s.desktop = std::move(setup.picture);
    s.stop_at = o.stop_at;
    s.clock_seconds = o.clock_seconds.value_or(-1);
    display::OpenError e;
    std::unique_ptr<display::SdlDisplay> d = display::make_sdl_display(std::move(s), e);
    if (!d) {
        error = e.message;
        status = e.status;
    }
    return d;
}
#else
// Stands in for the real test in a build without SDL, so the table needs no conditional parts and
// an automatic choice moves on to headless.
bool sdl_wanted(const RunSetup&) { return false; }

// Reached when SDL is asked for by name in such a build; the user gets a usage error instead of a
// silent switch to another display.
std::unique_ptr<display::ScreenDisplay> open_sdl(RunSetup&, std::string& error, int& status)
{
    error = "this build has no SDL display; use --display headless";
    status = display::kStatusBadUsage;
    return nullptr;
}
#endif

// An automatic choice must meet SDL first: headless accepts any setup and would hide whatever
// follows it.
constexpr DisplayBackend kBackends[] = {
    {DisplayChoice::Sdl, sdl_wanted, open_sdl},
    {DisplayChoice::Headless, always, open_headless},
};

}  // namespace

std::span<const DisplayBackend> display_backends() { return kBackends; }

bool is_saver_tail(const std::string& tail)
{
    std::string lower;
    // Lowers only A to Z, independent of the locale; other bytes pass unchanged.
    for (char c : tail)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // The whole tail must match, so "/S" counts as the saver, but "/s " with a trailing blank or
    // "/s x" does not.
    return lower == "/s" || lower == "-s" || lower == "s";
}

}  // namespace launcher
