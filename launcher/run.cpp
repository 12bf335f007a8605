// Sets the platform up for one run, starts the module's task and turns how it ended into the
// exit status.
#include "run.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "displays.h"
#include "input_script.h"
#include "module/frame/run_mode.h"
#include "platform/base/clock.h"
#include "platform/base/diagnostics.h"
#include "platform/base/file_lock.h"
#include "platform/base/printable.h"
#include "platform/display/png.h"
#ifndef TESSARING_WEB
#include "platform/display/record/recording_display.h"
#endif
#include "platform/display/run_end.h"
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
        base::set_lock_wait_stop(-1);
    }
};

// Reads what the run needs from files and the environment; the message when something is bad.
std::string prepare(RunSetup& setup)
{
    const Options& o = setup.options;
    if (!o.input.empty()) {
        ScriptResult script = read_input_script(o.input);
        if (!script.error.empty())
            return "tessaring: " + script.error;
        setup.input = std::move(script.events);
    }
    if (!o.desktop.empty()) {
        base::Result<surface::Surface> picture = display::read_png(o.desktop);
        if (!picture)
            return "tessaring: --desktop " + picture.error().message;
        setup.picture = std::move(*picture);
    }
    setup.window_id = o.window_id;
    const DisplayBackend* chosen = find_display_backend(o.display);
    if (const char* daemon = std::getenv("XSCREENSAVER_WINDOW"); daemon && *daemon && (!chosen || chosen->foreign_window)) {
        const std::optional<unsigned long> id = parse_window_id(daemon);
        if (!id)
            return std::string("tessaring: $XSCREENSAVER_WINDOW is not a window number: '") + daemon + "'";
        if (!setup.window_id)
            setup.window_id = id;
    }
    // A daemon's window or the root: the saver, whatever else the tail says.
    setup.hack = setup.window_id || o.root;
    setup.tail = setup.hack ? "/s" : o.tail;
    // Asked before the trace opens and faults are armed: the question is the launcher's own.
    setup.saver = ChooseRunMode(setup.tail.c_str()) == RunMode::Saver;
    if (!o.windir.empty()) {
        kernel::set_windows_directory(o.windir);
        if (!kernel::ensure_windows_directory())
            return "tessaring: --windir " + o.windir + " is not a directory that can be made";
    }
    // Settings others could write (a protection switch turned off, a planted link) must not
    // be used; a protected saver must not come up unprotected without a word either.
    if (const base::Result<void> windir = kernel::check_windows_directory(); !windir)
        return "tessaring: " + windir.error().message;
    return {};
}

std::string arm_diagnostics(const Options& o)
{
    for (const std::string& f : o.faults)
        if (!kernel::faults::arm_from_text(f))
            return "--fail " + f + ": " + f.substr(0, f.find(':')) +
                   " is not an API function that can be made to fail (tessaring(6) lists those that can)";
    if (!o.trace.empty())
        if (const base::Result<void> opened = base::trace::open(o.trace); !opened)
            return "--trace: " + opened.error().message;
    return {};
}

std::unique_ptr<display::ScreenDisplay> open_display(RunSetup& setup, std::ostream& err, int& status)
{
    const Options& o = setup.options;
    // A saver beside a running instance ends at once and shows nothing: given no desktop window
    // at all, it cannot flash over the running saver or take its keyboard for a moment.
    const bool shows_nothing = setup.beside_instance && setup.saver;
    for (const DisplayBackend& b : display_backends()) {
        if (shows_nothing ? b.visible
            : !o.display.empty() ? o.display != b.name
                                 : !b.runs_here(setup))
            continue;
        // Chosen for want of a desktop, an unbounded run would otherwise sit there in silence.
        if (o.display.empty() && !b.visible && !shows_nothing && setup.input.empty() && o.snapshots.empty() &&
            !o.stop_at)
            err << "tessaring: no desktop to show on; running " << b.name << " in real time until interrupted "
                   "(see --help: --display, --stop-at, --snapshot)\n";
        base::Result<std::unique_ptr<display::ScreenDisplay>> opened = b.open(setup);
        if (!opened) {
            err << "tessaring: " << base::printable(opened.error().message) << "\n";
            status = opened.error().status;
            return nullptr;
        }
        std::unique_ptr<display::ScreenDisplay> d = std::move(*opened);
        for (const std::string& line : d->take_notices())
            err << "tessaring: " << base::printable(line) << "\n";
        return d;
    }
    status = display::kStatusBadUsage;
    err << "tessaring: no display backend for this run\n";
    return nullptr;
}

int run_module(const RunSetup& setup, const kernel::TaskScope& task, const display::ScreenDisplay& d)
{
    override_settings(setup.options.settings, tessaring_module_image());
    // Every drawing step creates and deletes its own objects; the trace says whether any
    // outlived the run, so a leak of one pen per tick shows as thousands.
    const size_t gdi_objects_before = gdi::live_gdi_objects();
    const size_t dcs_before = gdi::live_dcs();
    const int status = kernel::run_task(task, tessaring_module_image(), setup.tail, kShowNormal) & 0xFF;
    user::release_system_brushes();
    base::trace::note("presented " + std::to_string(d.presented_bytes()) + " bytes in " +
                        std::to_string(d.present_count()) + " presents");
    base::trace::note("live at the end: " + std::to_string(gdi::live_gdi_objects() - gdi_objects_before) +
                        " GDI objects, " + std::to_string(gdi::live_dcs() - dcs_before) + " DCs more than at the start");
    return status;
}

// finish_recording, when the run records, closes the recording at the run's end time.
int report(const RunSetup& setup, display::ScreenDisplay& d,
           const std::function<base::Result<void>(uint32_t)>& finish_recording, int status, std::ostream& err)
{
    const std::optional<uint32_t> stop_at = setup.options.stop_at;
    // A real-time run is over at its bound, however late the last wake-up came.
    uint32_t end_ms = d.clock().now_ms();
    if (stop_at && *stop_at < end_ms)
        end_ms = *stop_at;
    const base::Result<void> recorded = finish_recording ? finish_recording(end_ms) : base::Result<void>();
    // A run the display ended (its bound, a hang, a signal) has the display's status, whatever
    // the module made of the end of its loops.
    if (d.ended()) {
        status = d.end_status();
        // SIGTERM is how a screen-saver daemon ends its hack: as expected as the end of a run.
        const bool daemons_stop = setup.hack && display::stop_signal_received() == SIGTERM;
        if (status == display::kStatusNothingLeft || status == display::kStatusNoDisplay ||
            (status == display::kStatusInterrupted && !daemons_stop))
            err << "tessaring: " << base::printable(d.end_reason()) << "\n";
    } else if (const int sig = display::stop_signal_received()) {
        // It came while the module waited for something other than the display (a lock), and
        // the module ended before its next wait.
        status = display::kStatusInterrupted;
        err << "tessaring: " << display::interrupted_by(sig) << "\n";
    }
    if (!recorded) {
        err << "tessaring: " << recorded.error().message << "\n";
        status = display::kStatusRecordFailed;
    }
    d.finish();
    for (const std::string& problem : d.problems()) {
        err << "tessaring: " << base::printable(problem) << "\n";
        status = display::kStatusBadUsage;
    }
    // A trace that did not all reach its file (a full disk) fails the run: it was asked for.
    if (const base::Result<void> closed = base::trace::close(); !closed) {
        err << "tessaring: " << base::printable(closed.error().message) << "\n";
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
    if (o.version) {
        out << version_text();
        return 0;
    }
    // Before the guard, so the platform lets go of them first.
    std::unique_ptr<display::ScreenDisplay> d;
#ifndef TESSARING_WEB   // a page records nothing
    std::unique_ptr<display::RecordingDisplay> recording;
#endif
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
    base::set_lock_wait_stop(display::stop_signal_fd());

    // Whether another instance runs is known before any window is made. Each hack window is a
    // saver of its own: the daemon decides how many run, and one started while the one it
    // replaces is still going must not leave its window empty.
    std::optional<kernel::TaskScope> task(std::in_place, tessaring_module_image(), !setup.hack);
    setup.beside_instance = task->previous() != 0;
    int status = display::kStatusBadUsage;
    d = open_display(setup, err, status);
    if (!d)
        return status;
    base::set_clock(&d->clock());
    display::set_current(d.get());
    std::function<base::Result<void>(uint32_t)> finish_recording;
#ifndef TESSARING_WEB
    // The recorder stands between the platform and whichever display shows the run.
    if (o.record) {
        base::Result<std::unique_ptr<display::RecordingDisplay>> started =
            display::RecordingDisplay::start(*d, *o.record, o.stop_at);
        if (!started) {
            err << "tessaring: --record: " << base::printable(started.error().message) << "\n";
            return display::kStatusBadUsage;
        }
        recording = std::move(*started);
        display::set_current(recording.get());
        finish_recording = [&recording](uint32_t end_ms) { return recording->finish(end_ms); };
    }
#endif
    const int result = run_module(setup, *task, *d);
    task.reset();   // the task's last profile writes go to disk as it ends
    return report(setup, *d, finish_recording, result, err);
}

}  // namespace launcher
