// Sets the platform up for one run, starts the module's task and turns how it ended into the
// exit status.
#include "run.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "input_script.h"
#include "setting_options.h"
#include "platform/display/desktop.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/png.h"
#include "platform/display/record/recording_display.h"
#include "platform/display/run_status.h"
#include "platform/display/stop_signal.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/diagnostics.h"
#include "platform/kernel/module_image.h"
#include "platform/kernel/printable.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/profile_overlay.h"
#include "platform/kernel/task.h"
#ifdef TESSARING_HAVE_SDL
#include "platform/display/sdl/sdl_display.h"
#endif

namespace launcher {

namespace {

constexpr int kShowNormal = 1;   // SW_SHOWNORMAL: the entry does not use it, but a task gets one
constexpr std::pair<int, int> kDefaultScreen{640, 480};

int64_t system_seconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The module's own test for its saver switches; the SDL window is full screen only for them.
bool is_saver_tail(const std::string& tail)
{
    std::string lower;
    for (char c : tail)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "/s" || lower == "-s" || lower == "s";
}

bool wants_headless(const Options& o)
{
    if (o.display == DisplayChoice::Headless)
        return true;
    if (o.display == DisplayChoice::Sdl)
        return false;
    // Scripted input and snapshots only exist headless; otherwise show it where one can see it.
    if (!o.input.empty() || !o.snapshots.empty())
        return true;
#ifdef TESSARING_HAVE_SDL
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland) || o.window_id || std::getenv("XSCREENSAVER_WINDOW"))
        return !display::sdl_video_available();
#endif
    return true;
}

// Undoes the process-wide settings of a run, so a test calling run() twice starts clean.
struct PlatformGuard {
    ~PlatformGuard()
    {
        display::set_current(nullptr);
        kernel::set_clock(nullptr);
        kernel::faults::clear();
        (void)kernel::trace::close();   // early returns are bad usage already; the end checks its own
        kernel::set_report_sink(nullptr);
        kernel::clear_profile_overrides();
    }
};

}  // namespace

int run(const Options& o, std::ostream& out, std::ostream& err)
{
    if (o.help) {
        out << usage_text();
        return 0;
    }
    auto usage_error = [&](const std::string& message) {
        err << "tessaring: " << kernel::printable(message) << "\n";
        return display::kStatusBadUsage;
    };

    const bool headless = wants_headless(o);
    // Chosen for want of a desktop, an unbounded run would otherwise sit there in silence.
    if (headless && o.display != DisplayChoice::Headless && o.input.empty() && o.snapshots.empty() && !o.stop_at)
        err << "tessaring: no desktop to show on; running headless in real time until interrupted "
               "(see --help: --display, --stop-at, --snapshot)\n";
#ifndef TESSARING_HAVE_SDL
    if (!headless)
        return usage_error("this build has no SDL display; use --display headless");
#endif

    std::vector<display::InputEvent> input;
    if (!o.input.empty()) {
        ScriptResult script = read_input_script(o.input);
        if (!script.error.empty()) {
            err << kernel::printable(script.error) << "\n";
            return display::kStatusBadUsage;
        }
        input = std::move(script.events);
    }

    std::optional<surface::Surface> picture;
    if (!o.desktop.empty()) {
        std::string error;
        picture = display::read_png(o.desktop, error);
        if (!picture)
            return usage_error("--desktop " + error);
    }

    if (!o.windir.empty()) {
        kernel::set_windows_directory(o.windir);
        if (!kernel::ensure_windows_directory())
            return usage_error("--windir " + o.windir + " is not a directory that can be made");
    }
    // Settings others could write (a protection switch turned off, a planted link) must not
    // be used; a protected saver must not come up unprotected without a word either.
    if (auto problem = kernel::windows_directory_problem())
        return usage_error(*problem);

    // Declared before the guard, so the platform lets go of them before they go away.
    std::unique_ptr<kernel::Clock> clock;
    std::unique_ptr<display::HeadlessDisplay> headless_display;
#ifdef TESSARING_HAVE_SDL
    std::unique_ptr<display::SdlDisplay> sdl_display;
#endif
    std::unique_ptr<display::RecordingDisplay> recording;
    PlatformGuard guard;
    kernel::set_report_sink([&err](const std::string& line) { err << "tessaring: " << line << "\n"; });
    for (const std::string& f : o.faults)
        if (!kernel::faults::arm_from_text(f))
            return usage_error("--fail " + f + ": " + f.substr(0, f.find(':')) +
                               " is not an API function that can be made to fail (see docs/launcher.md)");
    if (!o.trace.empty() && !kernel::trace::open(o.trace))
        return usage_error("--trace " + o.trace + " cannot be written");

    display::install_stop_signals();

    if (headless && uses_virtual_clock(o))
        clock = std::make_unique<kernel::VirtualClock>(o.clock_seconds.value_or(system_seconds()));
    else
        clock = std::make_unique<kernel::RealClock>(o.clock_seconds.value_or(-1));
    kernel::set_clock(clock.get());

    if (headless) {
        const auto [w, h] = o.screen.value_or(kDefaultScreen);
        headless_display = std::make_unique<display::HeadlessDisplay>(w, h, *clock,
                                                                      picture ? *picture : display::make_desktop(w, h));
        for (const display::InputEvent& e : input)
            headless_display->queue_input(e);
        for (const Snapshot& s : o.snapshots)
            headless_display->schedule_snapshot(s.ms, s.path);
        headless_display->set_stop_at(o.stop_at);
        display::set_current(headless_display.get());
    } else {
#ifdef TESSARING_HAVE_SDL
        display::SdlOptions sdl;
        sdl.full_screen = is_saver_tail(o.tail);
        sdl.screen = o.screen;
        sdl.window_id = o.window_id;
        sdl.desktop = picture;
        sdl.stop_at = o.stop_at;
        std::string error;
        sdl_display = display::make_sdl_display(sdl, *clock, error);
        if (!sdl_display)
            return usage_error("cannot open the SDL display: " + error);
        display::set_current(sdl_display.get());
#endif
    }
    // The recorder stands between the platform and whichever display shows the run.
    if (o.record) {
        recording = std::make_unique<display::RecordingDisplay>(*display::current(), *o.record, o.stop_at);
        if (!recording->error().empty())
            return usage_error("--record: " + recording->error());
        display::set_current(recording.get());
    }
    override_settings(o.settings, tessaring_module_image());

    // Every drawing step creates and deletes its own objects; the trace says whether any
    // outlived the run, so a leak of one pen per tick shows as thousands.
    const size_t gdi_objects_before = gdi::live_gdi_objects();
    const size_t dcs_before = gdi::live_dcs();
    int status = kernel::run_task(tessaring_module_image(), o.tail, kShowNormal) & 0xFF;
    kernel::trace::note("live at the end: " +
                        std::to_string(gdi::live_gdi_objects() - gdi_objects_before) + " GDI objects, " +
                        std::to_string(gdi::live_dcs() - dcs_before) + " DCs more than at the start");
    const std::string record_error = recording ? recording->finish(clock->now_ms()) : std::string();

    // A run the display ended (its bound, a hang, a signal) has the display's status, whatever
    // the module made of the end of its loops.
    const display::RunEnd* end = headless_display.get();
#ifdef TESSARING_HAVE_SDL
    if (sdl_display)
        end = sdl_display.get();
#endif
    if (end && end->ended()) {
        status = end->end_status();
        if (status == display::kStatusNothingLeft || status == display::kStatusInterrupted)
            err << "tessaring: " << kernel::printable(end->end_reason()) << "\n";
    }

    if (!record_error.empty()) {
        err << "tessaring: " << record_error << "\n";
        status = display::kStatusRecordFailed;
    }
    if (headless_display) {
        headless_display->finish();
        for (const std::string& e : headless_display->snapshot_errors()) {
            err << "tessaring: snapshot " << kernel::printable(e) << "\n";
            status = display::kStatusBadUsage;
        }
    }
    // A trace that did not all reach its file (a full disk) fails the run: it was asked for.
    if (const std::string error = kernel::trace::close(); !error.empty()) {
        err << "tessaring: " << kernel::printable(error) << "\n";
        status = display::kStatusBadUsage;
    }
    return status;
}

}  // namespace launcher
