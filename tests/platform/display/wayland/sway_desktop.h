// A private headless sway for one test, run as a user of its own (sway refuses root; the user
// is made when missing) with a runtime directory of its own, so tests run side by side; the
// tools a user's session has (grim for screenshots, wtype's keyboard, swaymsg, swayidle), a
// test client for the pointer and for other programs' windows, and the tessaring program run
// on it. Every wait is bounded.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/surface/surface.h"
#include "tests/support/desktop_run.h"
#include "tests/support/scratch_dir.h"

namespace wl_test {

using test_support::Env;
using test_support::eventually;

struct SwayOptions {
    std::string mode = "640x480";    // HEADLESS-1's
    int scale = 1;
    uint32_t background = 0x203040;
    bool input = true;               // a keyboard (wtype's) and a pointer (the test client's) from the start
};

class SwayDesktop {
public:
    explicit SwayDesktop(SwayOptions options = {});
    ~SwayDesktop();
    SwayDesktop(const SwayDesktop&) = delete;
    SwayDesktop& operator=(const SwayDesktop&) = delete;

    // Why the desktop is not there: empty when it is; sway_missing() lets a test skip.
    const std::string& problem() const { return m_problem; }
    bool sway_missing() const { return m_sway_missing; }
    const std::string& dir() const { return m_dir.path(); }
    // What a client of this compositor has in its environment.
    Env client_env() const;

    // A program run as a client of the compositor; true when it exited with 0 within 10 s.
    bool tool(const std::vector<std::string>& argv, std::string* out = nullptr);
    bool swaymsg(const std::vector<std::string>& args) { return tool(with("swaymsg", args)); }
    // The whole layout (or one output) as grim takes it.
    std::optional<surface::Surface> screenshot(const std::string& output = "");
    // A line for the test client ("move 5 0", "window ff0000"), answered once handled.
    bool client(const std::string& command);
    // The saver is on the screen, as a user meets it: a layer surface holds the keyboard focus
    // (sway then names no node as seat0's focus), which it gets as it maps. Its program holds
    // the instance lock long before: from before its display opens.
    bool saver_shown();
    // The compositor killed, as when it crashes.
    void kill_compositor();
    // A keyboard (wtype's, held) and a pointer (the test client's) come to the seat; false with
    // problem() set when they did not.
    bool add_input();

private:
    static std::vector<std::string> with(const std::string& program, const std::vector<std::string>& args);

    SwayOptions m_options;
    std::string m_problem;
    bool m_sway_missing = false;
    test_support::ScratchDir m_dir{"tess-wl"};
    std::string m_runtime;   // XDG_RUNTIME_DIR
    std::string m_socket;    // WAYLAND_DISPLAY
    std::string m_ipc;       // SWAYSOCK
    pid_t m_sway = -1;
    pid_t m_keyboard = -1;
    pid_t m_client = -1;
    int m_client_in = -1, m_client_out = -1;
};

// A headless weston (no seat, no layer shell, no screencopy) on a socket of its own, run as we
// are (it does not refuse root).
class WestonDesktop {
public:
    WestonDesktop();
    ~WestonDesktop();
    WestonDesktop(const WestonDesktop&) = delete;
    WestonDesktop& operator=(const WestonDesktop&) = delete;

    const std::string& problem() const { return m_problem; }
    bool weston_missing() const { return m_weston_missing; }
    Env client_env() const;

private:
    std::string m_problem;
    bool m_weston_missing = false;
    test_support::ScratchDir m_dir{"tess-wl"};
    pid_t m_weston = -1;
};

// The program under test on a compositor.
using Tessaring = test_support::DesktopRun;

}  // namespace wl_test

// Skips the test where sway is missing; fails it where the desktop did not start.
#define SKIP_WITHOUT_SWAY(desk)                                                                        \
    if ((desk).sway_missing())                                                                         \
        GTEST_SKIP() << (desk).problem();                                                              \
    ASSERT_EQ((desk).problem(), "")
