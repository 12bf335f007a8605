// Starting and stopping the private X server and its window manager, Xlib for the windows a
// test makes, child processes for the tools and the program.
#include "x_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/display/png.h"
#include "tests/support/launcher_run.h"

namespace x_test {

namespace {

using Clock = std::chrono::steady_clock;

bool on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && access((d + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Forks and execs argv with extra environment entries and stdout/stderr into files (or
// /dev/null); keep_fd stays open in the child.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
            const std::string& out_file, const std::string& err_file, int keep_fd = -1)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (const auto& [k, v] : env) {
        if (v.empty())
            unsetenv(k.c_str());
        else
            setenv(k.c_str(), v.c_str(), 1);
    }
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_file.empty() ? "/dev/null" : out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_file.empty() ? "/dev/null" : err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keep_fd)
            close(fd);
    execvp(args[0], args.data());
    _exit(127);
}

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
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (!wait_for(pid, 3000)) {
        kill(pid, SIGKILL);
        wait_for(pid, 3000);
    }
    pid = -1;
}

std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Xvfb drops a connection made right after another client's went away (about one in ten):
// clients here try again, as the program does.
Display* open_retrying(const std::string& name)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (Display* d = XOpenDisplay(name.c_str()))
            return d;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

std::optional<std::string> window_name(Display* d, Window w)
{
    char* name = nullptr;
    if (!XFetchName(d, w, &name) || !name)
        return std::nullopt;
    std::string s = name;
    XFree(name);
    return s;
}

std::optional<Window> find_named(Display* d, Window w, const std::string& name)
{
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && window_name(d, w) == name)
        return w;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i)
        found = find_named(d, children[i], name);
    if (children)
        XFree(children);
    return found;
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool eventually(const std::function<bool()>& cond, int timeout_ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (cond())
            return true;
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

XDesktop::XDesktop(ServerOptions options) : m_options(std::move(options))
{
    XSetErrorHandler(ignore_errors);   // a window a test looks at may go away meanwhile
    if (!on_path("Xvfb")) {
        m_xvfb_missing = true;
        m_problem = "Xvfb is not installed (scripts/setup.sh installs it)";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        m_problem = "no pipe";
        return;
    }
    std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", m_options.screen,
                                     "-nolisten", "tcp"};
    if (m_options.dpi)
        argv.insert(argv.end(), {"-dpi", std::to_string(m_options.dpi)});
    if (!m_options.shared_memory)
        argv.insert(argv.end(), {"-extension", "MIT-SHM"});
    m_xvfb = spawn(argv, {}, "", m_dir.file("xvfb.log"), fds[1]);
    close(fds[1]);
    // Xvfb writes its display number once it listens.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (number.find('\n') == std::string::npos && Clock::now() < end) {
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, static_cast<size_t>(n));
        }
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        m_problem = "Xvfb did not start: " + read_all(m_dir.file("xvfb.log"));
        return;
    }
    m_name = ":" + number.substr(0, number.find('\n'));
    m_conn = open_retrying(m_name);
    if (!m_conn) {
        m_problem = "cannot connect to Xvfb at " + m_name;
        return;
    }
    if (!m_options.monitors.empty()) {
        for (const std::string& geometry : m_options.monitors)
            tool({"xrandr", "--setmonitor", "test" + std::to_string(&geometry - m_options.monitors.data()), geometry,
                  "none"});
        tool({"xrandr", "--delmonitor", "screen"});   // the one the output had, now their union
    }
    if (m_options.window_manager) {
        if (!on_path("openbox")) {
            m_problem = "openbox is not installed (scripts/setup.sh installs it)";
            return;
        }
        m_wm = spawn({"openbox", "--sm-disable"}, {{"DISPLAY", m_name}}, "", m_dir.file("openbox.log"));
        const Atom check = XInternAtom(m_conn, "_NET_SUPPORTING_WM_CHECK", False);
        const bool ready = eventually([&] {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(m_conn, DefaultRootWindow(m_conn), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                               &after, &data);
            if (data)
                XFree(data);
            return items == 1;
        });
        if (!ready)
            m_problem = "openbox did not start: " + read_all(m_dir.file("openbox.log"));
    }
}

XDesktop::~XDesktop()
{
    stop(m_wm);
    if (m_conn)
        XCloseDisplay(m_conn);
    stop(m_xvfb);
    m_dir.keep_when_asked();
}

void XDesktop::fill_root(uint32_t rgb)
{
    XSetWindowBackground(m_conn, DefaultRootWindow(m_conn), rgb);
    XClearWindow(m_conn, DefaultRootWindow(m_conn));
    XSync(m_conn, False);
}

unsigned long XDesktop::make_window(int x, int y, int w, int h, uint32_t rgb)
{
    const Window win = XCreateSimpleWindow(m_conn, DefaultRootWindow(m_conn), x, y, static_cast<unsigned>(w),
                                           static_cast<unsigned>(h), 0, 0, rgb);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;   // where the test put it, also under a window manager
    hints.x = x;
    hints.y = y;
    XSetWMNormalHints(m_conn, win, &hints);
    XStoreName(m_conn, win, "test window");
    XMapWindow(m_conn, win);
    XSync(m_conn, False);
    return eventually([&] { return viewable(win); }) ? win : 0;
}

void XDesktop::resize_window(unsigned long window, int w, int h)
{
    XResizeWindow(m_conn, window, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(m_conn, False);
}

bool XDesktop::viewable(unsigned long window)
{
    XWindowAttributes a{};
    return XGetWindowAttributes(m_conn, window, &a) && a.map_state == IsViewable;
}

std::optional<unsigned long> XDesktop::find_window(const std::string& name, int timeout_ms)
{
    std::optional<Window> found;
    eventually([&] { return (found = find_named(m_conn, DefaultRootWindow(m_conn), name)).has_value(); }, timeout_ms);
    return found;
}

void XDesktop::ask_to_close(unsigned long window)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(m_conn, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(m_conn, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_conn, window, False, NoEventMask, &e);
    XSync(m_conn, False);
}

std::optional<surface::Rect> XDesktop::geometry(unsigned long window)
{
    XWindowAttributes a{};
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(m_conn, window, &a) ||
        !XTranslateCoordinates(m_conn, window, DefaultRootWindow(m_conn), 0, 0, &x, &y, &child))
        return std::nullopt;
    return surface::Rect{x, y, x + a.width, y + a.height};
}

unsigned long XDesktop::focused()
{
    Window w = 0;
    int revert = 0;
    XGetInputFocus(m_conn, &w, &revert);
    return w;
}

unsigned long XDesktop::frame_of(unsigned long window)
{
    for (Window w = window;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_conn, w, &root, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (parent == root || !parent)
            return w;
        w = parent;
    }
}

bool XDesktop::above(unsigned long a, unsigned long b)
{
    const Window fa = frame_of(a), fb = frame_of(b);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_conn, DefaultRootWindow(m_conn), &root, &parent, &children, &count))
        return false;
    int ia = -1, ib = -1;   // bottom first
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == fa)
            ia = static_cast<int>(i);
        if (children[i] == fb)
            ib = static_cast<int>(i);
    }
    if (children)
        XFree(children);
    return ia >= 0 && ib >= 0 && ia > ib;
}

bool XDesktop::tool(std::vector<std::string> argv)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::string err = m_dir.file("tool.err");
        const pid_t pid = spawn(argv, {{"DISPLAY", m_name}}, "", err);
        const std::optional<int> status = wait_for(pid, 10000);
        if (!status) {
            kill(pid, SIGKILL);
            wait_for(pid, 1000);
            return false;
        }
        if (*status == 0)
            return true;
        const std::string text = read_all(err);
        if (text.find("open display") == std::string::npos && text.find("unable to open X server") == std::string::npos)
            return false;
    }
    return false;
}

std::optional<surface::Surface> XDesktop::screenshot()
{
    const std::string file = m_dir.file("shot.png");
    if (!tool({"import", "-window", "root", "png24:" + file}))
        return std::nullopt;
    std::string error;
    return display::read_png(file, error);
}

bool XDesktop::pixel_is(int x, int y, uint32_t rgb)
{
    const auto shot = screenshot();
    return shot && shot->pixel(x, y) == rgb;
}

Tessaring::Tessaring(const XDesktop& desktop, const std::string& control_ini) : m_desktop(desktop)
{
    std::filesystem::create_directories(m_dir.file("windir"));
    if (!control_ini.empty())
        std::ofstream(m_dir.file("windir/control.ini"), std::ios::binary) << control_ini;
}

Tessaring::~Tessaring()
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

bool Tessaring::start(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env)
{
    std::vector<std::string> argv = {launcher_test::launcher_binary(), "--windir", m_dir.file("windir"), "--trace",
                                     m_dir.file("trace.txt")};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::pair<std::string, std::string>> all = {{"DISPLAY", m_desktop.name()},
                                                             {"WAYLAND_DISPLAY", ""},
                                                             {"XSCREENSAVER_WINDOW", ""},
                                                             {"SDL_VIDEODRIVER", ""},
                                                             {"XDG_CONFIG_HOME", m_dir.path()}};
    all.insert(all.end(), env.begin(), env.end());
    m_status.reset();
    m_pid = spawn(argv, all, m_dir.file("stdout.txt"), m_dir.file("stderr.txt"));
    return m_pid > 0;
}

std::optional<int> Tessaring::wait_exit(int timeout_ms)
{
    if (!m_status && m_pid > 0)
        m_status = wait_for(m_pid, timeout_ms);
    return m_status;
}

bool Tessaring::running() { return m_pid > 0 && !wait_exit(0); }

void Tessaring::signal(int sig)
{
    if (m_pid > 0 && !m_status)
        kill(m_pid, sig);
}

std::string Tessaring::trace() const { return read_all(m_dir.file("trace.txt")); }

bool Tessaring::wait_for_trace(const std::string& text, int timeout_ms) const
{
    return eventually([&] { return trace().find(text) != std::string::npos; }, timeout_ms);
}

size_t Tessaring::trace_count(const std::string& text) const
{
    const std::string t = trace();
    size_t n = 0;
    for (size_t at = t.find(text); at != std::string::npos; at = t.find(text, at + 1))
        ++n;
    return n;
}

std::string Tessaring::errors() const { return read_all(m_dir.file("stderr.txt")); }

std::string Tessaring::windir_file(const std::string& name) const { return read_all(m_dir.file("windir/" + name)); }

}  // namespace x_test
