// Child processes for the desktop tests (a display server, its tools, the program), each wait
// bounded, and the tessaring program run on a desktop as a user starts it: its Windows
// directory, trace, output and exit.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace test_support {

// Environment entries for a child; an empty value removes the variable.
using Env = std::vector<std::pair<std::string, std::string>>;

bool on_path(const std::string& program);

struct SpawnOptions {
    bool clear_env = false;    // start from an empty environment
    uid_t uid = 0;             // 0: as we are; else this user (and gid)
    gid_t gid = 0;
    int in = -1, out = -1;     // the child's stdin and stdout (default /dev/null and out_file)
    int keep_fd = -1;          // stays open in the child
};
// Forks and execs argv with stdout and stderr into files ("" for /dev/null).
pid_t spawn(const std::vector<std::string>& argv, const Env& env, const std::string& out_file,
            const std::string& err_file, const SpawnOptions& how = {});
// The exit status once it has ended within timeout_ms (128 + signal when killed by one).
std::optional<int> wait_for(pid_t pid, int timeout_ms);
// SIGTERM, then SIGKILL when it does not end; pid becomes -1.
void stop(pid_t& pid);
std::string read_all(const std::string& path);

// Polls cond every few milliseconds until it holds or timeout_ms have passed.
bool eventually(const std::function<bool()>& cond, int timeout_ms = 5000);

// Whether a program runs in this Windows directory: it holds the instance lock from before its
// display opens, so this says nothing about what is on the screen.
bool instance_running(const std::string& windir);

class DesktopRun {
public:
    // desktop_env: what a client of the desktop has in its environment.
    explicit DesktopRun(Env desktop_env, const std::string& control_ini = "");
    ~DesktopRun();   // a run still going is stopped
    DesktopRun(const DesktopRun&) = delete;
    DesktopRun& operator=(const DesktopRun&) = delete;

    // Starts `tessaring --windir DIR --trace FILE args...` on the desktop.
    bool start(const std::vector<std::string>& args, const Env& env = {});
    // The command line that starts it as start() does, for a shell (an idle daemon's command).
    std::string command_line(const std::vector<std::string>& args) const;
    std::optional<int> wait_exit(int timeout_ms = 5000);
    bool running();
    void signal(int sig);
    pid_t pid() const { return m_pid; }

    // The trace is written in blocks and holds lines while a call runs (a modal dialog's), so a
    // run's end is the sure time to read it; a live wait needs a run that keeps tracing.
    std::string trace() const;
    bool traced(const std::string& text) const { return trace().find(text) != std::string::npos; }
    bool wait_for_trace(const std::string& text, int timeout_ms = 20000) const;
    size_t trace_count(const std::string& text) const;
    std::string errors() const;   // its stderr
    std::string windir_file(const std::string& name) const;   // "" when there is none

private:
    std::vector<std::string> argv(const std::vector<std::string>& args) const;

    Env m_env;
    ScratchDir m_dir{"tess-desk"};
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

}  // namespace test_support
