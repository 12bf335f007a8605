// A private X server for one test (Xvfb on a display number it picks itself, so tests run side
// by side; a window manager, or an Xephyr in it for a screen that changes size, if asked), the tools a user's desktop has (xdotool for input,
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
#include "tests/support/desktop_run.h"
#include "tests/support/scratch_dir.h"

struct _XDisplay;

namespace x_test {

using test_support::Env;
using test_support::eventually;

struct ServerOptions {
    std::string screen = "640x480x24";
    int dpi = 0;                          // 0: Xvfb's own
    bool window_manager = false;          // openbox, ready before the constructor returns
    bool twm = false;                     // twm instead: a frame with a title bar round each window
    std::vector<std::string> monitors;    // xrandr --setmonitor geometries, "640/169x480/127+0+0"
    // A screen whose size xrandr can change (xrandr -s WxH, up to 1600x1200): an Xephyr in the
    // Xvfb, since Xvfb's own cannot.
    bool resizable = false;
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
    // What a client of this server has in its environment.
    Env client_env() const;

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
    // Closes the connection of the client that made the window, as xkill does.
    void kill_client(unsigned long window);
    // Where the window is on the root, and how large.
    std::optional<surface::Rect> geometry(unsigned long window);
    // The window that has the keyboard (the focus window).
    unsigned long focused();
    // The windows made on the root (its children, by any client) from the first call on.
    int windows_made();
    // Whether another client holds the keyboard grabbed (this one tries to take it, and lets go).
    bool keyboard_grabbed();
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
    pid_t m_xephyr = -1;
    pid_t m_wm = -1;
    _XDisplay* m_conn = nullptr;
    std::optional<int> m_windows_made;
};

// The program under test on the desktop.
class Tessaring : public test_support::DesktopRun {
public:
    explicit Tessaring(const XDesktop& desktop, const std::string& control_ini = "")
        : DesktopRun(desktop.client_env(), control_ini)
    {
    }
};

}  // namespace x_test

// Skips the test where Xvfb is missing; fails it where the desktop did not start.
#define SKIP_WITHOUT_DESKTOP(desk)                                                                     \
    if ((desk).xvfb_missing())                                                                         \
        GTEST_SKIP() << (desk).problem();                                                              \
    ASSERT_EQ((desk).problem(), "")
