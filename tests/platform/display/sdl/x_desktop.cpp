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
using test_support::read_all;
using test_support::spawn;
using test_support::stop;
using test_support::wait_for;

// Xvfb drops a connection made right after another client's went away (about one in ten):
// clients here try again, as the program does.
Display* open_retrying(const std::string& name)
{
    // Twenty tries with a 10 ms pause after each failed one, so about 200 ms of waiting on top of
    // the attempts themselves; null after that.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (Display* d = XOpenDisplay(name.c_str()))
            return d;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

// XFetchName hands over memory that Xlib allocated, so the text is copied before XFree and the
// caller has nothing to release. A window without a name, or one already gone, gives nullopt.
std::optional<std::string> window_name(Display* d, Window w)
{
    char* name = nullptr;
    if (!XFetchName(d, w, &name) || !name)
        return std::nullopt;
    std::string s = name;
    XFree(name);
    return s;
}

// Depth first, a window before its children, so an outer match wins over an inner one. A window
// that does not match, viewable or not, still has its children searched. One that vanishes during
// the walk makes the Xlib calls return zero, and the search goes on with its siblings; that needs
// ignore_errors to be installed.
std::optional<Window> find_named(Display* d, Window w, const std::string& name)
{
    XWindowAttributes a{};
    // A nullopt name is unequal to any string, so a window without a name does not match even an
    // empty one.
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && window_name(d, w) == name)
        return w;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    // The first hit ends the loop by its condition, not by a return, so that the child list is
    // still freed below.
    for (unsigned i = 0; i < count && !found; ++i)
        found = find_named(d, children[i], name);
    if (children)
        XFree(children);
    return found;
}

// Xlib's default handler prints the error and exits the process. With this one a failed request
// shows only in the return value of the call, which is why the methods here check those.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

// Starts an X server that tells its display number on a pipe (-displayfd); its name (":5"), or
// empty with the server's log in problem.
std::string start_server(std::vector<std::string> argv, const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& log, pid_t& pid, std::string& problem)
{
    int fds[2];
    if (pipe(fds) != 0) {
        problem = "no pipe";
        return {};
    }
    // Inserted after the program name, so argv[0] stays the program: {"Xvfb", "-screen", ...}
    // becomes {"Xvfb", "-displayfd", "7", "-screen", ...} when the pipe's write end is 7. The
    // number has to mean the same descriptor in the child, hence keep_fd.
    argv.insert(argv.begin() + 1, {"-displayfd", std::to_string(fds[1])});
    test_support::SpawnOptions keep;
    keep.keep_fd = fds[1];
    // pid is the caller's member, set before anything below can fail, so the destructor can stop a
    // server that started but never told its number.
    pid = spawn(argv, env, "", log, keep);
    // With our copy of the write end closed, a server that exits early gives end of file on the
    // pipe; otherwise the loop would wait out its ten seconds.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = Clock::now() + std::chrono::seconds(10);
    // The number may come in pieces, and only the newline tells that it is whole: "1" and then
    // "2\n" is display 12. Polling 100 ms at a time keeps the deadline checked while nothing
    // arrives.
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
        problem = argv[0] + " did not start: " + read_all(log);
        return {};
    }
    // "5\n" becomes ":5".
    return ":" + number.substr(0, number.find('\n'));
}

}  // namespace

// Each step needs the one before: Xvfb, Xephyr inside it, our connection, the monitors, the window
// manager. A failure sets m_problem and returns instead of throwing, so the object is complete and
// its destructor stops whatever had started.
XDesktop::XDesktop(ServerOptions options) : m_options(std::move(options))
{
    XSetErrorHandler(ignore_errors);   // a window a test looks at may go away meanwhile
    if (!test_support::on_path("Xvfb")) {
        m_xvfb_missing = true;
        m_problem = "Xvfb is not installed (scripts/setup.sh installs it)";
        return;
    }
    std::vector<std::string> argv = {"Xvfb", "-screen", "0", m_options.screen, "-nolisten", "tcp"};
    if (m_options.dpi)
        argv.insert(argv.end(), {"-dpi", std::to_string(m_options.dpi)});
    if (!m_options.shared_memory)
        argv.insert(argv.end(), {"-extension", "MIT-SHM"});
    m_name = start_server(argv, {}, m_dir.file("xvfb.log"), m_xvfb, m_problem);
    if (m_name.empty())
        return;
    if (m_options.resizable) {
        if (!test_support::on_path("Xephyr")) {
            m_problem = "Xephyr is not installed (scripts/setup.sh installs it)";
            return;
        }
        // Cuts the depth off: "640x480x24" has its last x at index 7, which leaves "640x480".
        const std::string size = m_options.screen.substr(0, m_options.screen.rfind('x'));
        // The old m_name goes into Xephyr's environment before the result replaces it. From here
        // on the connection, the tools and the clients all use the inner server.
        m_name = start_server({"Xephyr", "-screen", size, "-resizeable", "-nolisten", "tcp"}, {{"DISPLAY", m_name}},
                              m_dir.file("xephyr.log"), m_xephyr, m_problem);
        if (m_name.empty())
            return;
    }
    m_conn = open_retrying(m_name);
    if (!m_conn) {
        m_problem = "cannot connect to Xvfb at " + m_name;
        return;
    }
    if (!m_options.monitors.empty()) {
        // The index comes from the element's address within the vector, which needs the loop
        // variable to be a reference: the first geometry is test0, the second test1.
        for (const std::string& geometry : m_options.monitors)
            tool({"xrandr", "--setmonitor", "test" + std::to_string(&geometry - m_options.monitors.data()), geometry,
                  "none"});
        tool({"xrandr", "--delmonitor", "screen"});   // the one the output had, now their union
    }
    if (m_options.window_manager) {
        if (!test_support::on_path("openbox")) {
            m_problem = "openbox is not installed (scripts/setup.sh installs it)";
            return;
        }
        m_wm = spawn({"openbox", "--sm-disable"}, {{"DISPLAY", m_name}}, "", m_dir.file("openbox.log"));
        const Atom check = XInternAtom(m_conn, "_NET_SUPPORTING_WM_CHECK", False);
        // A window manager that follows EWMH puts this property on the root, holding one window
        // id. While it is absent or of another type items stays 0, so the poll goes on.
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
    if (m_options.twm) {
        if (!test_support::on_path("twm")) {
            m_problem = "twm is not installed (scripts/setup.sh installs it)";
            return;
        }
        m_wm = spawn({"twm"}, {{"DISPLAY", m_name}}, "", m_dir.file("twm.log"));
        // Ready once it puts its frame round a window.
        const unsigned long probe = make_window(0, 0, 20, 20, 0);
        // Without a window manager the probe is a direct child of the root and frame_of gives back
        // the probe itself; a different id means that twm has put it in a frame.
        if (!probe || !eventually([&] { return frame_of(probe) != probe; }))
            m_problem = "twm did not start: " + read_all(m_dir.file("twm.log"));
        if (probe)
            XDestroyWindow(m_conn, probe);
        // Has the server handle the probe's destruction before the test begins.
        XSync(m_conn, False);
    }
}

// The order matters: our connection is closed while its server still runs, since Xlib ends the
// process when a connection breaks under it, and Xephyr stops before the Xvfb it is a client of.
XDesktop::~XDesktop()
{
    stop(m_wm);
    if (m_conn)
        XCloseDisplay(m_conn);
    stop(m_xephyr);
    stop(m_xvfb);
    m_dir.keep_when_asked();
}

// Setting the background paints nothing by itself; the clear does. rgb is used directly as the
// pixel value, with no colormap lookup. The sync has the server done with both before another
// client, such as import, looks.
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
    // Set before the map request, because a window manager reads the hints when it places the
    // window.
    XSetWMNormalHints(m_conn, win, &hints);
    XStoreName(m_conn, win, "test window");
    XMapWindow(m_conn, win);
    XSync(m_conn, False);
    // XSync is not enough under a window manager: the map request is passed to it, and the window
    // becomes viewable only once it has acted.
    return eventually([&] { return viewable(win); }) ? win : 0;
}

// A window manager may get this as a request to carry out, so geometry() can still give the old
// size just after the return.
void XDesktop::resize_window(unsigned long window, int w, int h)
{
    XResizeWindow(m_conn, window, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(m_conn, False);
}

// IsViewable also needs every ancestor to be mapped, so a window inside an unmapped frame does not
// count. A window that is gone gives false.
bool XDesktop::viewable(unsigned long window)
{
    XWindowAttributes a{};
    return XGetWindowAttributes(m_conn, window, &a) && a.map_state == IsViewable;
}

// Each poll overwrites found, so after a timeout it holds the last, empty result and eventually's
// own answer is not needed.
std::optional<unsigned long> XDesktop::find_window(const std::string& name, int timeout_ms)
{
    std::optional<Window> found;
    eventually([&] { return (found = find_named(m_conn, DefaultRootWindow(m_conn), name)).has_value(); }, timeout_ms);
    return found;
}

// Only a request: the client decides what to do with it. With no event mask the server sends the
// event to the client that created the window, so this takes the program's own window, not the
// frame round it.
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

// The client is found by who created the window: a frame's id would end the window manager instead
// of the program.
void XDesktop::kill_client(unsigned long window)
{
    XKillClient(m_conn, window);
    XSync(m_conn, False);
}

// The attributes give a position relative to the parent, which may be a frame, so the window's
// corner is translated to the root. A 100x50 window at 10,20 gives {10, 20, 110, 70}.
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

// May also be None (0) or PointerRoot (1), which are not windows.
unsigned long XDesktop::focused()
{
    Window w = 0;
    int revert = 0;
    XGetInputFocus(m_conn, &w, &revert);
    return w;
}

// The total is kept between calls: after two new windows it is 2, and still 2 on the next call if
// no more came. Windows from make_window count too.
int XDesktop::windows_made()
{
    if (!m_windows_made) {
        XSelectInput(m_conn, DefaultRootWindow(m_conn), SubstructureNotifyMask);
        m_windows_made = 0;
    }
    // The round trip brings in the events of everything the server has done so far; without it a
    // window just made could be missed.
    XSync(m_conn, False);
    while (XPending(m_conn)) {
        XEvent e;
        XNextEvent(m_conn, &e);
        *m_windows_made += e.type == CreateNotify;
    }
    return *m_windows_made;
}

// A successful grab means that nobody held the keyboard, so it is released at once. The sync sends
// that release out of Xlib's buffer; otherwise this client could go on holding the keyboard.
// Failures other than AlreadyGrabbed give false.
bool XDesktop::keyboard_grabbed()
{
    const int r = XGrabKeyboard(m_conn, DefaultRootWindow(m_conn), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (r == GrabSuccess)
        XUngrabKeyboard(m_conn, CurrentTime);
    XSync(m_conn, False);
    return r == AlreadyGrabbed;
}

// Climbs from parent to parent until the next one is the root. The root itself has no parent and
// is returned as it is; a failed query gives back the window asked about.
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

// XQueryTree lists children from bottom to top, so a higher index is nearer the viewer: frames at
// 2 and 0 give true. A window not found keeps -1 and gives false, as do two windows in the same
// frame.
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
        // Still running after ten seconds: killed, then waited for again so that it does not stay
        // as a zombie. A timeout is not retried.
        if (!status) {
            kill(pid, SIGKILL);
            wait_for(pid, 1000);
            return false;
        }
        if (*status == 0)
            return true;
        const std::string text = read_all(err);
        // Only a failed connection is worth another try, and the tools tell it only in their error
        // text. Any other failure would just repeat.
        if (text.find("open display") == std::string::npos && text.find("unable to open X server") == std::string::npos)
            return false;
    }
    return false;
}

std::optional<surface::Surface> XDesktop::screenshot()
{
    const std::string file = m_dir.file("shot.png");
    // png24: makes ImageMagick write plain RGB; left to choose, it may write a screen of few
    // colours with a palette.
    if (!tool({"import", "-window", "root", "png24:" + file}))
        return std::nullopt;
    auto picture = display::read_png(file);
    return picture ? std::optional(std::move(*picture)) : std::nullopt;
}

// False also when no screenshot could be taken, so it does not prove another colour. Each call
// runs import afresh.
bool XDesktop::pixel_is(int x, int y, uint32_t rgb)
{
    const auto shot = screenshot();
    return shot && shot->pixel(x, y) == rgb;
}

// DISPLAY names the server started last: the Xephyr for a resizable screen, otherwise the Xvfb.
Env XDesktop::client_env() const
{
    return {{"DISPLAY", m_name}, {"WAYLAND_DISPLAY", ""}, {"XSCREENSAVER_WINDOW", ""}, {"SDL_VIDEODRIVER", ""}};
}

}  // namespace x_test
