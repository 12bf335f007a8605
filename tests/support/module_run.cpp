// Runs the tessaring program as a child process and collects what a module test looks at.
#include "tests/support/module_run.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

#ifndef TESSARING_BINARY
#define TESSARING_BINARY "tessaring"   // a build without the program: runs find nothing to start
#endif

namespace module_test {

namespace {

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::filesystem::path make_run_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tess-module-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text)
{
    size_t b = text.find_first_not_of(" \t\r");
    size_t e = text.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

}  // namespace

int Picture::count(Pixel p) const
{
    int n = 0;
    for (const Pixel& q : pixels)
        n += q == p;
    return n;
}

RunResult::RunResult(RunResult&& other) noexcept
    : status(other.status), output(std::move(other.output)), trace(std::move(other.trace)), dir(std::move(other.dir))
{
    other.dir.clear();
}

RunResult& RunResult::operator=(RunResult&& other) noexcept
{
    if (this != &other) {
        if (!dir.empty())
            std::filesystem::remove_all(dir);
        status = other.status;
        output = std::move(other.output);
        trace = std::move(other.trace);
        dir = std::move(other.dir);
        other.dir.clear();
    }
    return *this;
}

RunResult::~RunResult()
{
    std::error_code ignored;
    if (!dir.empty() && !std::getenv("TESS_KEEP_RUNS"))
        std::filesystem::remove_all(dir, ignored);
}

std::string RunResult::ini() const
{
    return read_file(dir / "control.ini");
}

std::vector<std::string> RunResult::calls(std::string_view function) const
{
    std::vector<std::string> found;
    const std::string needle = " " + std::string(function) + "(";
    for (const std::string& line : trace)
        if (line.find(needle) != std::string::npos)
            found.push_back(line);
    return found;
}

std::optional<Picture> RunResult::snapshot(const std::string& name) const
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = (dir / name).string();
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.reserve(bytes.size() / 3);
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        picture.pixels.push_back({ bytes[i], bytes[i + 1], bytes[i + 2] });
    return picture;
}

namespace {

std::vector<std::string> program_args(const RunOptions& options, const std::filesystem::path& dir, const std::string& tag)
{
    std::vector<std::string> args = { TESSARING_BINARY, "--display", "headless", "--windir", dir.string(),
                                      "--screen", options.screen, "--clock", std::to_string(options.clock_seconds) };
    if (!options.input.empty()) {
        write_file(dir / (tag + "input.txt"), options.input);
        args.insert(args.end(), { "--input", (dir / (tag + "input.txt")).string() });
    }
    for (const auto& [ms, name] : options.snapshots)
        args.insert(args.end(), { "--snapshot", std::to_string(ms) + ":" + (dir / name).string() });
    if (options.stop_at_ms > 0)
        args.insert(args.end(), { "--stop-at", std::to_string(options.stop_at_ms) });
    else
        args.push_back("--realtime");
    if (options.trace)
        args.insert(args.end(), { "--trace", (dir / (tag + "trace.txt")).string() });
    for (const std::string& fail : options.fails)
        args.insert(args.end(), { "--fail", fail });
    args.insert(args.end(), options.extra_args.begin(), options.extra_args.end());
    args.push_back("--");
    if (!options.tail.empty())
        args.push_back(options.tail);
    return args;
}

// The run's own config and runtime folders keep parallel runs from seeing each other.
std::vector<std::string> program_env(const std::filesystem::path& dir)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        if (entry.starts_with("XDG_CONFIG_HOME=") || entry.starts_with("XDG_RUNTIME_DIR=")
            || entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY="))
            continue;
        env.emplace_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + dir.string());
    env.push_back("XDG_RUNTIME_DIR=" + dir.string());
    return env;
}

pid_t spawn(std::vector<std::string> args, std::vector<std::string> env, const std::string& out_path)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int wait_status(pid_t pid)
{
    int wstatus = 0;
    if (pid < 0 || waitpid(pid, &wstatus, 0) < 0)
        return -1;
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

std::vector<std::string> read_lines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::istringstream text(read_file(path));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

RunResult run_in(const RunOptions& options, const std::filesystem::path& dir, const std::string& tag)
{
    RunResult result;
    if (!options.control_ini.empty())
        write_file(dir / "control.ini", options.control_ini);
    const std::string out_path = (dir / (tag + "output.txt")).string();
    result.status = wait_status(spawn(program_args(options, dir, tag), program_env(dir), out_path));
    result.output = read_file(out_path);
    result.trace = read_lines(dir / (tag + "trace.txt"));
    return result;
}

}  // namespace

RunResult run(const RunOptions& options)
{
    std::filesystem::path dir = make_run_dir();
    if (dir.empty())
        return {};
    RunResult result = run_in(options, dir, "");
    result.dir = dir;
    return result;
}

BackgroundRun::BackgroundRun(const RunOptions& options)
{
    m_dir_owner.dir = make_run_dir();
    if (m_dir_owner.dir.empty())
        return;
    RunOptions realtime = options;
    realtime.stop_at_ms = 0;
    if (!options.control_ini.empty())
        write_file(m_dir_owner.dir / "control.ini", options.control_ini);
    m_pid = spawn(program_args(realtime, m_dir_owner.dir, "background-"), program_env(m_dir_owner.dir),
                  (m_dir_owner.dir / "background-output.txt").string());
}

BackgroundRun::~BackgroundRun()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        wait_status(m_pid);
    }
}

bool BackgroundRun::wait_until_running(int timeout_ms) const
{
    const std::string lock = (m_dir_owner.dir / ".KORVANE-SCRNSAVE.instance").string();
    for (int waited = 0; waited < timeout_ms; waited += 10) {
        // Probing under the starters' gate keeps a starting program from taking the probe
        // for a running instance.
        int gate = open((lock + ".gate").c_str(), O_RDONLY | O_CLOEXEC);
        int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
        bool held = false;
        if (gate >= 0 && fd >= 0 && flock(gate, LOCK_EX) == 0)
            held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            close(fd);   // closing drops the probe's own lock, if it got one
        if (gate >= 0)
            close(gate);
        if (held)
            return true;
        usleep(10 * 1000);
    }
    return false;
}

RunResult BackgroundRun::run_beside(const RunOptions& options) const
{
    RunOptions beside = options;
    beside.control_ini.clear();
    return run_in(beside, m_dir_owner.dir, "beside-");
}

std::vector<long> call_numbers(const std::string& line)
{
    std::vector<long> numbers;
    size_t open = line.find('(');
    size_t close = line.rfind(") =");
    if (open == std::string::npos)
        return numbers;
    if (close == std::string::npos)
        close = line.rfind(')');
    std::istringstream args(line.substr(open + 1, close - open - 1));
    for (std::string arg; std::getline(args, arg, ',');) {
        arg = trim(arg);
        char* end = nullptr;
        long v = std::strtol(arg.c_str(), &end, 0);
        if (end && end != arg.c_str() && *end == 0)
            numbers.push_back(v);
    }
    return numbers;
}

std::optional<std::string> ini_value(const std::string& ini, const std::string& section, const std::string& key)
{
    std::istringstream lines(ini);
    bool in_section = false;
    for (std::string line; std::getline(lines, line);) {
        line = trim(line);
        if (line.starts_with("[")) {
            in_section = lower(trim(line.substr(1, line.find(']') - 1))) == lower(section);
            continue;
        }
        size_t eq = line.find('=');
        if (in_section && eq != std::string::npos && lower(trim(line.substr(0, eq))) == lower(key))
            return line.substr(eq + 1);
    }
    return std::nullopt;
}

}  // namespace module_test
