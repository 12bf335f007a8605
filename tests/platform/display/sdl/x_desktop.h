// A private X server for one test (Xvfb on a display number it picks itself, so tests run side
// by side; a window manager if asked), the tools a user's desktop has (xdotool for input,
// ImageMagick's import for screenshots), and the tessaring program run on it. Every wait is
// bounded.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/surface/surface.h"
#include "tests/support/launcher_run.h"
#include "tests/support/scratch_dir.h"

struct _XDisplay;

namespace x_test {

// Polls cond every few milliseconds until it holds or timeout_ms have passed.
bool eventually(const std::function<bool()>& cond, int timeout_ms = 5000);

struct ServerOptions {
    std::string screen = "640x480x24";
    int dpi = 0;                          // 0: Xvfb's own
    bool window_manager = false;          // openbox, ready before the constructor returns
    std::vector<std::string> monitors;    // xrandr --setmonitor geometries, "640/169x480/127+0+0"
    bool shared_memory = true;            // false: no MIT-SHM, as a server on another machine
};

class XDesktop {
public:
    explicit XDesktop(ServerOptions options = {});
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Why the desktop is not there: empty when it is; "no Xvfb" lets a test skip.
    const std::string& problem() const { return m_problem; }
    bool xvfb_missing() const { return m_xvfb_missing; }
    const std::string& name() const { return m_name; }   // ":5"
    _XDisplay* connection() const { return m_conn; }
    const std::string& dir() const { return m_dir.path(); }     // a temporary directory of the test's

    void fill_root(uint32_t rgb);
    // A mapped window of one colour (a managed one gets the window manager's frame), viewable
    // when this returns; 0 when it could not be made.
    unsigned long make_window(int x, int y, int w, int h, uint32_t rgb);
    void resize_window(unsigned long window, int w, int h);
    // The first viewable window with this name, searched through the whole tree.
    std::optional<unsigned long> find_window(const std::string& name, int timeout_ms = 5000);
    bool viewable(unsigned long window);
    // What a window manager sends when the user closes a window with its frame or Alt+F4.
    void ask_to_close(unsigned long window);
    // Where the window is on the root, and how large.
    std::optional<surface::Rect> geometry(unsigned long window);
    // The window that has the keyboard (the focus window).
    unsigned long focused();
    // The child of the root that holds the window: itself, or a window manager's frame round it.
    unsigned long frame_of(unsigned long window);
    // Whether a is stacked above b (each as its frame, among the root's children).
    bool above(unsigned long a, unsigned long b);

    // A tool run against this display (xdotool, xrandr, import), tried again when it could
    // not connect; true when it exited with 0.
    bool tool(std::vector<std::string> argv);
    std::optional<surface::Surface> screenshot();
    bool pixel_is(int x, int y, uint32_t rgb);   // on a screenshot taken now

private:
    ServerOptions m_options;
    std::string m_problem;
    bool m_xvfb_missing = false;
    std::string m_name;
    test_support::ScratchDir m_dir{"tess-x"};
    pid_t m_xvfb = -1;
    pid_t m_wm = -1;
    _XDisplay* m_conn = nullptr;
};

// The program under test on the desktop: its Windows directory, trace, output and exit.
class Tessaring {
public:
    explicit Tessaring(const XDesktop& desktop, const std::string& control_ini = "");
    ~Tessaring();   // a run still going is stopped
    Tessaring(const Tessaring&) = delete;
    Tessaring& operator=(const Tessaring&) = delete;

    // Starts `tessaring --windir DIR --trace FILE args...` with DISPLAY set to the desktop's.
    bool start(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env = {});
    // The exit status once it has ended within timeout_ms (128 + signal when killed by one).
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
    const XDesktop& m_desktop;
    test_support::ScratchDir m_dir{"tess-x"};
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

}  // namespace x_test

// Skips the test where Xvfb is missing; fails it where the desktop did not start.
#define SKIP_WITHOUT_DESKTOP(desk)                                                                     \
    if ((desk).xvfb_missing())                                                                         \
        GTEST_SKIP() << (desk).problem();                                                              \
    ASSERT_EQ((desk).problem(), "")
