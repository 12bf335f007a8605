// fork and exec with files for the output, waits that poll the child, and the program's run.
#include "desktop_run.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/launcher_run.h"

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Starts child processes with their output in files and waits for them by polling, so a child that
// hangs cannot hold a test for good. DesktopRun builds on these helpers: start() merges the
// environments and spawns the program, wait_exit() collects its end, and the trace functions read
// the file it writes in the scratch directory. A child can be reaped only once, so its status is
// kept in m_status, which also tells the other methods that the pid must no longer be signalled.
bool on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && access((d + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

pid_t spawn(const std::vector<std::string>& argv, const Env& env, const std::string& out_file,
            const std::string& err_file, const SpawnOptions& how)
{
    // These are pointers into argv's own strings, closed by the null that execvp needs.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    // The parent returns here with the child's pid, or with -1 when the fork failed. All that
    // follows runs in the child.
    if (pid != 0)
        return pid;
    if (how.clear_env)
        clearenv();
    // Entries are applied in order, so the later of two with the same name wins.
    for (const auto& [k, v] : env) {
        if (v.empty())
            unsetenv(k.c_str());
        else
            setenv(k.c_str(), v.c_str(), 1);
    }
    const int in = how.in >= 0 ? how.in : open("/dev/null", O_RDONLY);
    const int out = how.out >= 0 ? how.out
                                 : open(out_file.empty() ? "/dev/null" : out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_file.empty() ? "/dev/null" : err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Keeps the test's own descriptors, such as pipes and locks, out of the program. It also
    // closes the originals of the three just duplicated.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != how.keep_fd)
            close(fd);
    // The groups and the gid go first, because after setuid the process may no longer change them.
    // A failure ends the child with 126 before the program can run as the wrong user.
    if (how.uid && (setgroups(0, nullptr) != 0 || setgid(how.gid) != 0 || setuid(how.uid) != 0))
        _exit(126);
    execvp(args[0], args.data());
    // Reached only when execvp failed. _exit leaves out the exit handlers and stream buffers
    // copied from the parent.
    _exit(127);
}

// Asks before it looks at the clock, so a timeout of 0 is a single probe. A child killed by signal
// 9 gives 137. No value means either that time ran out or that waitpid failed.
std::optional<int> wait_for(pid_t pid, int timeout_ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0 || Clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void stop(pid_t& pid)
{
    // kill with 0 or -1 would signal a whole group or every process in reach.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (!wait_for(pid, 3000)) {
        kill(pid, SIGKILL);
        wait_for(pid, 3000);
    }
    pid = -1;
}

// A file that cannot be opened reads as an empty string.
std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool eventually(const std::function<bool()>& cond, int timeout_ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // The condition is tried at least once, even with a timeout of 0.
        if (cond())
            return true;
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool instance_running(const std::string& windir)
{
    const std::string lock = windir + "/.KORVANE-SCRNSAVE.instance";
    // Probing under the starters' gate keeps a starting program from taking the probe for a
    // running instance.
    const int gate = open((lock + ".gate").c_str(), O_RDONLY | O_CLOEXEC);
    const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    bool held = false;
    // The gate is waited for, the instance lock is not: failing to get it at once means that a
    // program holds it. When either file is missing the answer is false.
    if (gate >= 0 && fd >= 0 && flock(gate, LOCK_EX) == 0)
        held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0)
        close(fd);   // closing drops the probe's own lock, if it got one
    if (gate >= 0)
        close(gate);
    return held;
}

DesktopRun::DesktopRun(Env desktop_env, const std::string& control_ini) : m_env(std::move(desktop_env))
{
    std::filesystem::create_directories(m_dir.file("windir"));
    if (!control_ini.empty())
        std::ofstream(m_dir.file("windir/control.ini"), std::ios::binary) << control_ini;
}

DesktopRun::~DesktopRun()
{
    if (m_pid > 0 && !m_status) {
        // SIGTERM first: a clean end writes the trace, for whoever looks into a failure.
        kill(m_pid, SIGTERM);
        if (!wait_for(m_pid, 2000)) {
            kill(m_pid, SIGKILL);
            wait_for(m_pid, 3000);
        }
    }
    m_dir.keep_when_asked();
}

std::vector<std::string> DesktopRun::argv(const std::vector<std::string>& args) const
{
    std::vector<std::string> all = {launcher_test::launcher_binary(), "--windir", m_dir.file("windir"), "--trace",
                                    m_dir.file("trace.txt")};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

bool DesktopRun::start(const std::vector<std::string>& args, const Env& env)
{
    Env all = m_env;
    all.emplace_back("XDG_CONFIG_HOME", m_dir.path());
    // The caller's entries come last, so they can override the desktop's and the config directory.
    all.insert(all.end(), env.begin(), env.end());
    // A status left from an earlier run would make the new one look ended.
    m_status.reset();
    m_pid = spawn(argv(args), all, m_dir.file("stdout.txt"), m_dir.file("stderr.txt"));
    return m_pid > 0;
}

std::string DesktopRun::command_line(const std::vector<std::string>& args) const
{
    // Each word in single quotes; the paths are the test's own, without quotes of their own.
    std::string line = "XDG_CONFIG_HOME='" + m_dir.path() + "' exec";
    for (const std::string& a : argv(args))
        line += " '" + a + "'";
    return line + " 2>'" + m_dir.file("stderr.txt") + "'";
}

std::optional<int> DesktopRun::wait_exit(int timeout_ms)
{
    // A second wait for a child already reaped would find nothing, so the first status is kept and
    // returned from then on.
    if (!m_status && m_pid > 0)
        m_status = wait_for(m_pid, timeout_ms);
    return m_status;
}

// The probe reaps a child that has ended, and its status stays for wait_exit().
bool DesktopRun::running() { return m_pid > 0 && !wait_exit(0); }

void DesktopRun::signal(int sig)
{
    if (m_pid > 0 && !m_status)
        kill(m_pid, sig);
}

std::string DesktopRun::trace() const { return read_all(m_dir.file("trace.txt")); }

bool DesktopRun::wait_for_trace(const std::string& text, int timeout_ms) const
{
    return eventually([&] { return trace().find(text) != std::string::npos; }, timeout_ms);
}

size_t DesktopRun::trace_count(const std::string& text) const
{
    const std::string t = trace();
    size_t n = 0;
    // Moves on by one character, so overlapping matches count: "aa" is found twice in "aaa".
    for (size_t at = t.find(text); at != std::string::npos; at = t.find(text, at + 1))
        ++n;
    return n;
}

std::string DesktopRun::errors() const { return read_all(m_dir.file("stderr.txt")); }

std::string DesktopRun::windir_file(const std::string& name) const { return read_all(m_dir.file("windir/" + name)); }

}  // namespace test_support
