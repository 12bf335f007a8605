// Sets the platform up for one run, starts the module's task and turns how it ended into the
// exit status.
#include "run.h"

#include <cstdlib>
#include <memory>
#include <ostream>

#include "displays.h"
#include "input_script.h"
#include "platform/base/clock.h"
#include "platform/base/diagnostics.h"
#include "platform/base/printable.h"
#include "platform/display/png.h"
#include "platform/display/record/recording_display.h"
#include "platform/display/run_status.h"
#include "platform/display/stop_signal.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/module_image.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/profile_overlay.h"
#include "platform/kernel/task.h"
#include "platform/user/user.h"
#include "setting_options.h"

namespace launcher {

namespace {

constexpr int kShowNormal = 1;   // SW_SHOWNORMAL: the entry does not use it, but a task gets one

// Undoes the process-wide settings of a run, so a test calling run() twice starts clean.
struct PlatformGuard {
    ~PlatformGuard()
    {
        display::set_current(nullptr);
        base::set_clock(nullptr);
        kernel::faults::clear();
        (void)base::trace::close();   // early returns are bad usage already; the end checks its own
        base::set_report_sink(nullptr);
        kernel::clear_profile_overrides();
    }
};

// Reads what the run needs from files and the environment; the message when something is bad.
std::string prepare(RunSetup& setup)
{
    const Options& o = setup.options;
    if (!o.input.empty()) {
        ScriptResult script = read_input_script(o.input);
        if (!script.error.empty())
            return script.error;
        setup.input = std::move(script.events);
    }
    if (!o.desktop.empty()) {
        std::string error;
        setup.picture = display::read_png(o.desktop, error);
        if (!setup.picture)
            return "tessaring: --desktop " + error;
    }
    setup.window_id = o.window_id;
    if (const char* daemon = std::getenv("XSCREENSAVER_WINDOW"); daemon && *daemon && o.display != DisplayChoice::Headless) {
        const std::optional<unsigned long> id = parse_window_id(daemon);
        if (!id)
            return std::string("tessaring: $XSCREENSAVER_WINDOW is not a window number: '") + daemon + "'";
        if (!setup.window_id)
            setup.window_id = id;
    }
    // A daemon's window or the root: the saver, whatever else the tail says.
    setup.hack = setup.window_id || o.root;
    setup.tail = setup.hack ? "/s" : o.tail;
    if (!o.windir.empty()) {
        kernel::set_windows_directory(o.windir);
        if (!kernel::ensure_windows_directory())
            return "tessaring: --windir " + o.windir + " is not a directory that can be made";
    }
    // Settings others could write (a protection switch turned off, a planted link) must not
    // be used; a protected saver must not come up unprotected without a word either.
    if (auto problem = kernel::windows_directory_problem())
        return "tessaring: " + *problem;
    return {};
}

std::string arm_diagnostics(const Options& o)
{
    for (const std::string& f : o.faults)
        if (!kernel::faults::arm_from_text(f))
            return "--fail " + f + ": " + f.substr(0, f.find(':')) +
                   " is not an API function that can be made to fail (see docs/launcher.md)";
    if (!o.trace.empty() && !base::trace::open(o.trace))
        return "--trace " + o.trace + " cannot be written";
    return {};
}

std::unique_ptr<display::ScreenDisplay> open_display(RunSetup& setup, std::ostream& err, int& status)
{
    const Options& o = setup.options;
    for (const DisplayBackend& b : display_backends()) {
        if (o.display != DisplayChoice::Auto ? b.choice != o.display : !b.wanted(setup))
            continue;
        // Chosen for want of a desktop, an unbounded run would otherwise sit there in silence.
        if (o.display == DisplayChoice::Auto && b.choice == DisplayChoice::Headless && setup.input.empty() &&
            o.snapshots.empty() && !o.stop_at)
            err << "tessaring: no desktop to show on; running headless in real time until interrupted "
                   "(see --help: --display, --stop-at, --snapshot)\n";
        std::string error;
        std::unique_ptr<display::ScreenDisplay> d = b.open(setup, error, status);
        if (!d) {
            err << "tessaring: " << base::printable(error) << "\n";
            return nullptr;
        }
        for (const std::string& line : d->take_notices())
            err << "tessaring: " << base::printable(line) << "\n";
        return d;
    }
    status = display::kStatusBadUsage;
    err << "tessaring: no display backend for this run\n";
    return nullptr;
}

int run_module(const RunSetup& setup, const display::ScreenDisplay& d)
{
    override_settings(setup.options.settings, tessaring_module_image());
    // Every drawing step creates and deletes its own objects; the trace says whether any
    // outlived the run, so a leak of one pen per tick shows as thousands.
    const size_t gdi_objects_before = gdi::live_gdi_objects();
    const size_t dcs_before = gdi::live_dcs();
    // Each hack window is a saver of its own: the daemon decides how many run, and one started
    // while the one it replaces is still going must not leave its window empty.
    const int status = kernel::run_task(tessaring_module_image(), setup.tail, kShowNormal, !setup.hack) & 0xFF;
    user::release_system_brushes();
    base::trace::note("presented " + std::to_string(d.presented_bytes()) + " bytes in " +
                        std::to_string(d.present_count()) + " presents");
    base::trace::note("live at the end: " + std::to_string(gdi::live_gdi_objects() - gdi_objects_before) +
                        " GDI objects, " + std::to_string(gdi::live_dcs() - dcs_before) + " DCs more than at the start");
    return status;
}

int report(display::ScreenDisplay& d, display::RecordingDisplay* recording, std::optional<uint32_t> stop_at, int status,
           std::ostream& err)
{
    // A real-time run is over at its bound, however late the last wake-up came.
    uint32_t end_ms = d.clock().now_ms();
    if (stop_at && *stop_at < end_ms)
        end_ms = *stop_at;
    const std::string record_error = recording ? recording->finish(end_ms) : std::string();
    // A run the display ended (its bound, a hang, a signal) has the display's status, whatever
    // the module made of the end of its loops.
    if (d.ended()) {
        status = d.end_status();
        if (status == display::kStatusNothingLeft || status == display::kStatusInterrupted)
            err << "tessaring: " << base::printable(d.end_reason()) << "\n";
    }
    if (!record_error.empty()) {
        err << "tessaring: " << record_error << "\n";
        status = display::kStatusRecordFailed;
    }
    d.finish();
    for (const std::string& problem : d.problems()) {
        err << "tessaring: " << base::printable(problem) << "\n";
        status = display::kStatusBadUsage;
    }
    // A trace that did not all reach its file (a full disk) fails the run: it was asked for.
    if (const std::string error = base::trace::close(); !error.empty()) {
        err << "tessaring: " << base::printable(error) << "\n";
        status = display::kStatusBadUsage;
    }
    return status;
}

}  // namespace

int run(const Options& o, std::ostream& out, std::ostream& err)
{
    if (o.help) {
        out << usage_text();
        return 0;
    }
    // Before the guard, so the platform lets go of them first.
    std::unique_ptr<display::ScreenDisplay> d;
    std::unique_ptr<display::RecordingDisplay> recording;
    PlatformGuard guard;
    base::set_report_sink([&err](const std::string& line) { err << "tessaring: " << line << "\n"; });
    RunSetup setup{o};
    if (std::string error = prepare(setup); !error.empty()) {
        err << base::printable(error) << "\n";
        return display::kStatusBadUsage;
    }
    if (std::string error = arm_diagnostics(o); !error.empty()) {
        err << "tessaring: " << base::printable(error) << "\n";
        return display::kStatusBadUsage;
    }
    display::install_stop_signals();

    int status = display::kStatusBadUsage;
    d = open_display(setup, err, status);
    if (!d)
        return status;
    base::set_clock(&d->clock());
    display::set_current(d.get());
    // The recorder stands between the platform and whichever display shows the run.
    if (o.record) {
        recording = std::make_unique<display::RecordingDisplay>(*d, *o.record, o.stop_at);
        if (!recording->error().empty()) {
            err << "tessaring: --record: " << base::printable(recording->error()) << "\n";
            return display::kStatusBadUsage;
        }
        display::set_current(recording.get());
    }
    return report(*d, recording.get(), o.stop_at, run_module(setup, *d), err);
}

}  // namespace launcher
