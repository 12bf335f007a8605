// Runs the built tessaring program end to end: headless, in a private temporary Windows
// directory, with an input script; gives back its status, its output and its snapshots.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/surface/surface.h"
#include "tests/support/scratch_dir.h"

namespace launcher_test {

// The program's path in this build.
std::string launcher_binary();

struct RunResult {
    int status = -1;         // exit status; -1 when it did not exit normally
    int signal = 0;          // the signal that ended it, if one did
    bool timed_out = false;  // killed after the time limit
    std::string out;         // its stdout
    std::string err;         // its stderr
};

class LauncherRun {
public:
    LauncherRun();                       // a fresh temporary directory with an empty windir/
    ~LauncherRun();                      // stops a started run; removes the directory unless
                                         // TESS_KEEP_RUNS is set in the environment
    LauncherRun(const LauncherRun&) = delete;
    LauncherRun& operator=(const LauncherRun&) = delete;

    const std::string& dir() const { return m_dir.path(); }
    std::string windir() const { return m_dir.file("windir"); }
    std::string path(const std::string& name) const { return m_dir.file(name); }

    // A file in the temporary directory, e.g. "windir/control.ini".
    void write_file(const std::string& name, const std::string& content) const;
    std::optional<std::string> read_file(const std::string& name) const;

    // Runs `tessaring --display headless --windir DIR [--input SCRIPT] args...`; args may
    // repeat --windir or --display to override. An empty script adds no --input. The
    // environment's XDG_CONFIG_HOME points into the temporary directory, and DISPLAY and
    // WAYLAND_DISPLAY are removed.
    RunResult run(const std::vector<std::string>& args, const std::string& input_script = {},
                  int timeout_seconds = 60) const;

    // Starts a run as run() does and returns at once: the other instance beside later runs in
    // the same Windows directory. Its files are background-input.txt, background-stdout.txt and
    // background-stderr.txt. It runs until stop_background() or the destructor sends SIGTERM.
    bool start_background(const std::vector<std::string>& args, const std::string& input_script = {});
    RunResult stop_background();

    // Whether a program runs the module's task in this Windows directory. The task holds its
    // instance lock from its start on, which comes after the program has put its stop-signal
    // handlers in place: this is the readiness a test that signals a run waits for.
    bool instance_running() const;

    // Sends SIGTERM to each later run once instance_running(), to test how a run ends on a signal.
    void set_interrupt_when_running(bool on) { m_interrupt_when_running = on; }

    // Starts later runs through this command, the program and its arguments appended to it
    // (e.g. {"/bin/sh", "-c", "ulimit -f 8 && exec \"$0\" \"$@\""}); empty: directly.
    void set_wrapper(std::vector<std::string> command) { m_wrapper = std::move(command); }

    // A PNG in the temporary directory (as written by --snapshot MS:path(name)).
    std::optional<surface::Surface> snapshot(const std::string& name) const;

private:
    pid_t spawn(std::vector<std::string> args, const std::string& input_script, const std::string& prefix,
                RunResult& result) const;
    RunResult collect(const std::string& prefix, RunResult result) const;

    test_support::ScratchDir m_dir{"tess-run"};
    bool m_interrupt_when_running = false;
    std::vector<std::string> m_wrapper;
    pid_t m_background = -1;
};

}  // namespace launcher_test
