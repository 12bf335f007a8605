// Spawns the program with its output in files and a time limit, so a hung build fails the test
// instead of hanging the suite.
#include "launcher_run.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/display/png.h"

extern char** environ;

namespace launcher_test {

std::string launcher_binary()
{
#ifdef TESSARING_BINARY
    return std::filesystem::exists(TESSARING_BINARY) ? TESSARING_BINARY : "";
#else
    return "";
#endif
}

LauncherRun::LauncherRun()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tess-run-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory: " + std::string(std::strerror(errno)));
    m_dir = pattern;
    std::filesystem::create_directories(windir());
}

LauncherRun::~LauncherRun()
{
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

void LauncherRun::write_file(const std::string& name, const std::string& content) const
{
    const std::filesystem::path p = path(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::optional<std::string> LauncherRun::read_file(const std::string& name) const
{
    std::ifstream in(path(name), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<gdi::Surface> LauncherRun::snapshot(const std::string& name) const
{
    std::string error;
    return display::read_png(path(name), error);
}

RunResult LauncherRun::run(const std::vector<std::string>& args, const std::string& input_script,
                           int timeout_seconds) const
{
    RunResult result;
    const std::string binary = launcher_binary();
    if (binary.empty()) {
        result.err = "no tessaring program in this build";
        return result;
    }

    std::vector<std::string> argv_s = {binary, "--display", "headless", "--windir", windir()};
    if (!input_script.empty()) {
        write_file("input.txt", input_script);
        argv_s.push_back("--input");
        argv_s.push_back(path("input.txt"));
    }
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_s)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env_s;
    for (char** e = environ; *e; ++e) {
        const std::string_view v = *e;
        if (v.starts_with("XDG_CONFIG_HOME=") || v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY="))
            continue;
        env_s.emplace_back(v);
    }
    env_s.push_back("XDG_CONFIG_HOME=" + path("config"));
    std::vector<char*> envp;
    for (std::string& e : env_s)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string out_path = path("stdout.txt");
    const std::string err_path = path("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.err = "cannot start " + binary + ": " + std::strerror(rc);
        return result;
    }

    // Polling with short sleeps keeps this free of process-wide SIGCHLD handling.
    const auto start = std::chrono::steady_clock::now();
    const auto limit = start + std::chrono::seconds(timeout_seconds);
    bool interrupted = m_interrupt_after_ms <= 0;
    int wstatus = 0;
    bool reaped = false;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        const pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) {
            reaped = true;
            break;
        }
        if (done < 0 && errno != EINTR) {
            result.err = std::string("lost the program: ") + std::strerror(errno);
            return result;   // a status never read must not pass for a 0
        }
        if (!interrupted && std::chrono::steady_clock::now() >= start + std::chrono::milliseconds(m_interrupt_after_ms)) {
            kill(pid, SIGTERM);
            interrupted = true;
        }
        if (std::chrono::steady_clock::now() >= limit) {
            kill(pid, SIGKILL);
            reaped = waitpid(pid, &wstatus, 0) == pid;
            result.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20'000));
    }
    if (reaped && WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    else if (reaped && WIFSIGNALED(wstatus))
        result.signal = WTERMSIG(wstatus);
    result.out = read_file("stdout.txt").value_or("");
    result.err = read_file("stderr.txt").value_or("");
    return result;
}

}  // namespace launcher_test
