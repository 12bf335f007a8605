// Whole-process figures of the displays: how soon after the program starts its first frame is on
// the screen (headless: a run that stops at 0 ms, start to exit; on an X server: the whole first
// frame on the server, the desktop it read, as the server's damage reports tell; on Wayland: a
// run that stops at 0 ms, its surfaces shown and the desktop read first), and how soon SIGTERM
// ends a run. The X figures start an Xvfb of their own, the Wayland ones a headless sway (as a
// user of its own when we are root: sway refuses root). Repeated, with the minimum and maximum
// beside the mean: the machine is shared and noisy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/scratch_dir.h"
// After the C++ headers: Xlib's macros (None, Bool) would break them.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace {

using Clock = std::chrono::steady_clock;

// Made by the first start, before it forks, so every run shares it and it goes at exit.
const std::string& windir()
{
    static const test_support::ScratchDir dir("tess-bench");
    static const bool written = [] {
        // No intro: the frame the user sees first is the desktop; the circles follow.
        std::ofstream(dir.file("control.ini")) << "[Screen Saver.Korvane]\nintroType=-3\n";
        return true;
    }();
    (void)written;
    return dir.path();
}

// A headless sway for the Wayland figures: its runtime directory and socket.
struct Sway {
    pid_t pid = -1;
    std::string runtime, socket;
};

pid_t start(std::vector<std::string> args, const std::string& display, const Sway* sway = nullptr)
{
    args.insert(args.begin(), {TESSARING_BINARY, "--windir", windir()});
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (display.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", display.c_str(), 1);
    if (sway) {
        setenv("XDG_RUNTIME_DIR", sway->runtime.c_str(), 1);
        setenv("WAYLAND_DISPLAY", sway->socket.c_str(), 1);
    } else {
        unsetenv("WAYLAND_DISPLAY");
    }
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// One Xvfb a screen size for the whole benchmark run; killed at exit.
struct Xvfb {
    pid_t pid = -1;
    std::string name;
    Display* conn = nullptr;
    int damage_event = -1;   // DamageNotify's type; -1 without the extension
    Damage damage = 0;       // the bounds of all drawing on the root, its windows' included
};
std::map<std::string, Xvfb>& servers()
{
    static std::map<std::string, Xvfb> s;
    return s;
}

Xvfb* xvfb(const std::string& size)
{
    auto& s = servers();
    if (auto it = s.find(size); it != s.end())
        return &it->second;
    int fds[2];
    if (pipe(fds) != 0)
        return nullptr;
    Xvfb x;
    x.pid = fork();
    if (x.pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp", nullptr);
        _exit(127);
    }
    close(fds[1]);
    char buf[16] = {};
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0 || read(fds[0], buf, sizeof buf - 1) <= 0)
        return nullptr;
    close(fds[0]);
    x.name = ":" + std::to_string(std::atoi(buf));
    for (int i = 0; i < 20 && !x.conn; ++i)
        x.conn = XOpenDisplay(x.name.c_str());
    if (!x.conn)
        return nullptr;
    XSelectInput(x.conn, DefaultRootWindow(x.conn), SubstructureNotifyMask);
    if (int error = 0; XDamageQueryExtension(x.conn, &x.damage_event, &error)) {
        x.damage_event += XDamageNotify;
        x.damage = XDamageCreate(x.conn, DefaultRootWindow(x.conn), XDamageReportBoundingBox);
    }
    std::atexit([] {
        for (auto& [size, server] : servers())
            kill(server.pid, SIGTERM);
    });
    return &s.emplace(size, x).first->second;
}

// Waits for an event of the type: a window of the saver mapped (MapNotify), or (with
// whole_screen) drawing whose bounds have grown to the whole screen, however many requests it
// came in.
bool wait_for(Display* d, int type, int timeout_ms, bool whole_screen = false)
{
    const int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != type)
                continue;
            if (!whole_screen)
                return true;
            const XRectangle& a = reinterpret_cast<const XDamageNotifyEvent&>(e).area;
            if (a.x == 0 && a.y == 0 && a.width == w && a.height == h)
                return true;
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 10);
    }
    return false;
}

bool wait_for_map(Display* d, int timeout_ms) { return wait_for(d, MapNotify, timeout_ms); }

void drain(Display* d)
{
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
}

Sway* sway()
{
    static Sway s;
    static bool tried = false;
    if (tried)
        return s.pid > 0 ? &s : nullptr;
    tried = true;
    static const test_support::ScratchDir dir("tess-bench-wl");
    chmod(dir.path().c_str(), 0711);
    s.runtime = dir.file("run");
    mkdir(s.runtime.c_str(), 0700);
    std::ofstream(s.runtime + "/config") << "xwayland disable\noutput * bg #203040 solid_color\n"
                                            "output HEADLESS-1 mode 1920x1080\n";
    const passwd* user = getuid() == 0 ? getpwnam("tessaring-wl") : nullptr;
    if (getuid() == 0 && !user)
        return nullptr;   // the Wayland tests make the user
    if (user && (chown(s.runtime.c_str(), user->pw_uid, user->pw_gid) != 0 ||
                 chown((s.runtime + "/config").c_str(), user->pw_uid, user->pw_gid) != 0))
        return nullptr;
    s.pid = fork();
    if (s.pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        clearenv();
        setenv("PATH", "/usr/bin:/bin", 1);
        setenv("XDG_RUNTIME_DIR", s.runtime.c_str(), 1);
        setenv("HOME", s.runtime.c_str(), 1);
        setenv("WLR_BACKENDS", "headless", 1);
        setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
        setenv("WLR_RENDERER", "pixman", 1);
        if (user && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0))
            _exit(126);
        const std::string config = s.runtime + "/config";
        execlp("sway", "sway", "-c", config.c_str(), nullptr);
        _exit(127);
    }
    for (int i = 0; i < 200 && s.socket.empty(); ++i) {
        for (const char* name : {"wayland-0", "wayland-1", "wayland-2"})
            if (std::filesystem::exists(s.runtime + "/" + name))
                s.socket = name;
        usleep(10000);
    }
    std::atexit([] { kill(s.pid, SIGTERM); });
    if (s.socket.empty()) {
        kill(s.pid, SIGTERM);
        s.pid = -1;
        return nullptr;
    }
    return &s;
}

// Whether the run's task has started (it holds its instance lock from then on).
bool task_started()
{
    const std::string lock = windir() + "/.KORVANE-SCRNSAVE.instance";
    const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0)
        close(fd);
    return held;
}

double ms_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string size_of(const benchmark::State& s) { return std::to_string(s.range(0)) + "x" + std::to_string(s.range(1)); }

void BM_FirstFrameHeadless(benchmark::State& state)
{
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const pid_t pid = start({"--display", "headless", "--screen", size_of(state), "--stop-at", "0", "/s"}, "");
        waitpid(pid, nullptr, 0);
        state.SetIterationTime(ms_since(t0));
    }
}

void BM_FirstFrameOnX(benchmark::State& state)
{
    Xvfb* x = xvfb(size_of(state) + "x24");
    if (!x) {
        state.SkipWithError("no Xvfb");
        return;
    }
    if (x->damage_event < 0) {
        state.SkipWithError("the X server reports no damage");
        return;
    }
    for (auto _ : state) {
        XDamageSubtract(x->conn, x->damage, 0, 0);   // the next drawing reports again
        drain(x->conn);
        const auto t0 = Clock::now();
        const pid_t pid = start({"/s"}, x->name);
        const bool shown = wait_for(x->conn, x->damage_event, 10000, true);
        state.SetIterationTime(ms_since(t0));
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (!shown) {
            state.SkipWithError("no pixels reached the server");
            return;
        }
    }
}

void BM_SigtermToExitOnX(benchmark::State& state)
{
    Xvfb* x = xvfb("640x480x24");
    if (!x) {
        state.SkipWithError("no Xvfb");
        return;
    }
    // The hack draws into a window of ours and maps nothing: its start is given a moment.
    const Window foreign = XCreateSimpleWindow(x->conn, DefaultRootWindow(x->conn), 0, 0, 320, 200, 0, 0, 0);
    XMapWindow(x->conn, foreign);
    const std::vector<std::string> args[] = {{"/s"}, {"c"}, {"--window-id", std::to_string(foreign)}};
    const bool hack = state.range(0) == 2;
    for (auto _ : state) {
        drain(x->conn);
        const pid_t pid = start(args[state.range(0)], x->name);
        if (!hack)
            wait_for_map(x->conn, 5000);
        usleep(hack ? 500000 : 200000);   // into its event wait
        const auto t0 = Clock::now();
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        state.SetIterationTime(ms_since(t0));
    }
}

void BM_FirstFrameOnWayland(benchmark::State& state)
{
    const Sway* s = sway();
    if (!s) {
        state.SkipWithError("no headless sway (run the Wayland tests once as root to make its user)");
        return;
    }
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const pid_t pid = start({"--stop-at", "0", "/s"}, "", s);
        waitpid(pid, nullptr, 0);
        state.SetIterationTime(ms_since(t0));
    }
}

void BM_SigtermToExitOnWayland(benchmark::State& state)
{
    const Sway* s = sway();
    if (!s) {
        state.SkipWithError("no headless sway (run the Wayland tests once as root to make its user)");
        return;
    }
    const std::vector<std::string> args[] = {{"/s"}, {"c"}};
    for (auto _ : state) {
        const pid_t pid = start(args[state.range(0)], "", s);
        for (int i = 0; i < 5000 && !task_started(); ++i)
            usleep(1000);
        usleep(200000);   // into its event wait
        const auto t0 = Clock::now();
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        state.SetIterationTime(ms_since(t0));
    }
}

double min_of(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double max_of(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

}  // namespace

#define FIGURE(b)                                                                                   \
    BENCHMARK(b)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)  \
        ->ComputeStatistics("min", min_of)->ComputeStatistics("max", max_of)
FIGURE(BM_FirstFrameHeadless)->Args({1920, 1080})->Args({3840, 2160})->Args({7680, 4320});
FIGURE(BM_FirstFrameOnX)->Args({1920, 1080})->Args({3840, 2160})->Args({7680, 4320});
FIGURE(BM_SigtermToExitOnX)->ArgName("saver_settings_hack")->DenseRange(0, 2);
FIGURE(BM_FirstFrameOnWayland);
FIGURE(BM_SigtermToExitOnWayland)->ArgName("saver_settings")->DenseRange(0, 1);

BENCHMARK_MAIN();
