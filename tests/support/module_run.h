// A module test's view of a program run (launched by launcher_test::LauncherRun): exit status,
// call trace, the profile file afterwards and PNG snapshots of the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/launcher_run.h"

namespace module_test {

struct RunOptions {
    std::string tail;                     // the command tail, passed after "--"
    std::string screen = "640x480";
    long clock_seconds = 1000000;         // fixes the random seed
    std::string input;                    // script lines: "MS move X Y", "MS key NAME", ...
    std::string control_ini;              // control.ini before the run; empty: no file
    long stop_at_ms = 600000;             // a bound makes the clock virtual; 0: none, real time
    std::vector<std::pair<long, std::string>> snapshots;   // time and file name, read back by snapshot()
    std::vector<std::string> fails;       // --fail forms: "SetTimer", "DialogBox:2", ...
    bool trace = true;
    std::vector<std::string> extra_args;  // further platform options
};

struct Pixel {
    uint8_t r, g, b;
    bool operator==(const Pixel&) const = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    Pixel at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int count(Pixel p) const;
};

class RunResult {
public:
    int status = -1;                      // 128 + the signal when one ended it; -1: not started
    std::string output;                   // stdout and stderr
    std::vector<std::string> trace;       // "MS Name(args) = result"
    // The run's directory, kept as long as a result or the background run needs it.
    std::shared_ptr<const launcher_test::LauncherRun> files;

    std::string ini() const;              // control.ini after the run, "" when absent
    std::optional<Picture> snapshot(const std::string& name) const;
    // Trace lines of calls to this function, in order ("Ellipse" matches "... Ellipse(").
    std::vector<std::string> calls(std::string_view function) const;
    size_t count(std::string_view function) const { return calls(function).size(); }
    // Calls of this function whose trace line also holds the text ("#2001", "WM_CLOSE").
    size_t count(std::string_view function, std::string_view text) const;
};

RunResult run(const RunOptions& options);

// A run in real time that stays alive until stopped: the other instance beside a run.
class BackgroundRun {
public:
    explicit BackgroundRun(const RunOptions& options);
    ~BackgroundRun();                     // stops it
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // Waits (real time, bounded) until the program holds the module's instance lock in its
    // Windows directory, which is what makes a later start see a previous instance.
    bool wait_until_running(int timeout_ms = 10000) const;
    // Runs a second program in the same Windows directory and environment.
    RunResult run_beside(const RunOptions& options) const;

private:
    std::shared_ptr<launcher_test::LauncherRun> m_files;
    bool m_started = false;
};

// The numbers inside the parentheses of a trace line, in order (handles in hex included).
std::vector<long> call_numbers(const std::string& trace_line);
// The profile value as the platform would read it; nullopt when section or key is missing.
std::optional<std::string> ini_value(const std::string& ini, const std::string& section, const std::string& key);

}  // namespace module_test
