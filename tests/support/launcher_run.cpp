// Spawns the program with its output in files and a time limit, so a hung build fails the test
// instead of hanging the suite.
#include "launcher_run.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/display/png.h"
#include "tests/support/desktop_run.h"

// Runs the program on the headless display in a scratch directory, either to its end under a time
// limit or as one background run. spawn() builds the arguments, environment and output files for
// both; run() polls for the end, while stop_background() asks for it and waits. Both then record
// how the child ended and let collect() read the files, which is why that comes last. The prefix
// on the file names keeps a background run's output apart from that of runs made meanwhile.
extern char** environ;

namespace launcher_test {

namespace {

// An exit code and a killing signal go to separate fields, so a crash cannot be mistaken for an
// exit code.
void record_status(int wstatus, RunResult& result)
{
    if (WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        result.signal = WTERMSIG(wstatus);
}

}  // namespace

std::string launcher_binary() { return TESSARING_BINARY; }

LauncherRun::LauncherRun() { std::filesystem::create_directories(windir()); }

LauncherRun::~LauncherRun()
{
    stop_background();
    m_dir.keep_when_asked();
}

void LauncherRun::write_file(const std::string& name, const std::string& content) const
{
    const std::filesystem::path p = path(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// A missing file gives no value, an empty one an empty string, so a test can tell the two apart.
std::optional<std::string> LauncherRun::read_file(const std::string& name) const
{
    std::ifstream in(path(name), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<surface::Surface> LauncherRun::snapshot(const std::string& name) const
{
    auto picture = display::read_png(path(name));
    return picture ? std::optional(std::move(*picture)) : std::nullopt;
}

pid_t LauncherRun::spawn(std::vector<std::string> args, const std::string& input_script, const std::string& prefix,
                         RunResult& result) const
{
    std::vector<std::string> argv_s = {launcher_binary(), "--display", "headless", "--windir", windir()};
    if (!input_script.empty()) {
        write_file(prefix + "input.txt", input_script);
        argv_s.push_back("--input");
        argv_s.push_back(path(prefix + "input.txt"));
    }
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    // The wrapper goes in front of everything, so its first word becomes the program to start.
    // posix_spawn does not search PATH, so that word has to be a path.
    argv_s.insert(argv_s.begin(), m_wrapper.begin(), m_wrapper.end());
    // The pointers are taken only once argv_s is complete; adding to it later could move the
    // strings and leave them dangling. The environment below is built the same way.
    std::vector<char*> argv;
    for (std::string& a : argv_s)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env_s;
    for (char** e = environ; *e; ++e) {
        const std::string_view v = *e;
        // Without the display variables the child knows of no desktop, and the config directory is
        // dropped here so that the scratch one added below is the only entry.
        if (v.starts_with("XDG_CONFIG_HOME=") || v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY="))
            continue;
        env_s.emplace_back(v);
    }
    env_s.push_back("XDG_CONFIG_HOME=" + path("config"));
    std::vector<char*> envp;
    for (std::string& e : env_s)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string out_path = path(prefix + "stdout.txt");
    const std::string err_path = path(prefix + "stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv_s[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and does not report through errno.
    if (rc != 0) {
        result.err = "cannot start " + argv_s[0] + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

RunResult LauncherRun::collect(const std::string& prefix, RunResult result) const
{
    result.out = read_file(prefix + "stdout.txt").value_or("");
    result.err = read_file(prefix + "stderr.txt").value_or("");
    return result;
}

RunResult LauncherRun::run(const std::vector<std::string>& args, const std::string& input_script,
                           int timeout_seconds) const
{
    RunResult result;
    const pid_t pid = spawn(args, input_script, "", result);
    if (pid < 0)
        return result;

    // Polling with short sleeps keeps this free of process-wide SIGCHLD handling.
    const auto start = std::chrono::steady_clock::now();
    const auto limit = start + std::chrono::seconds(timeout_seconds);
    // Starts as true when no interrupt is wanted, which skips the probe of the instance lock in
    // every round.
    bool interrupted = !m_interrupt_when_running;
    int wstatus = 0;
    bool reaped = false;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        const pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) {
            reaped = true;
            break;
        }
        // An interrupted call is simply tried again in the next round.
        if (done < 0 && errno != EINTR) {
            result.err = std::string("lost the program: ") + std::strerror(errno);
            return result;   // a status never read must not pass for a 0
        }
        // The signal waits until the program holds its instance lock, so it meets a running
        // program, and it is sent only once.
        if (!interrupted && instance_running()) {
            kill(pid, SIGTERM);
            interrupted = true;
        }
        // Checked after waitpid, so a run that has already ended is not counted as timed out.
        // SIGKILL cannot be ignored, so the wait for it may block.
        if (std::chrono::steady_clock::now() >= limit) {
            kill(pid, SIGKILL);
            reaped = waitpid(pid, &wstatus, 0) == pid;
            result.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(pause);
        // The pause doubles from 200 microseconds through 400 and 800 up to 12800, then stays at
        // 20000: short runs are noticed quickly and long ones cost little.
        pause = std::min(pause * 2, std::chrono::microseconds(20'000));
    }
    if (reaped)   // else status stays -1: a run whose end was never seen has not passed
        record_status(wstatus, result);
    return collect("", std::move(result));
}

bool LauncherRun::instance_running() const { return test_support::instance_running(windir()); }

bool LauncherRun::start_background(const std::vector<std::string>& args, const std::string& input_script)
{
    if (m_background > 0)
        return false;   // one at a time: a second would lose the first's pid
    // The reason for a failed start is dropped; the caller learns only that it failed, and the pid
    // of -1 leaves room for another try.
    RunResult ignored;
    m_background = spawn(args, input_script, "background-", ignored);
    return m_background > 0;
}

RunResult LauncherRun::stop_background()
{
    RunResult result;
    // With nothing in the background this returns an untouched result, so the destructor can call
    // it whether or not a test already did.
    if (m_background <= 0)
        return result;
    kill(m_background, SIGTERM);
    int wstatus = 0;
    pid_t got;
    // This wait has no time limit and relies on the program ending at SIGTERM. A signal to the
    // test itself only restarts it.
    while ((got = waitpid(m_background, &wstatus, 0)) < 0 && errno == EINTR) {
    }
    if (got == m_background)
        record_status(wstatus, result);
    // Forgets the reaped pid, so it is not signalled again and a new background run may start.
    m_background = -1;
    return collect("background-", std::move(result));
}

}  // namespace launcher_test
