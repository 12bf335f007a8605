// The X11 side of the SDL display, on SDL's own connection: what SDL does not do for a screen
// saver (the desktop under it, the keyboard grab, staying on top, foreign windows), and checks
// that need a connection before SDL has a window.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/base/error.h"
#include "platform/surface/surface.h"

struct _XDisplay;

namespace display::x11 {

using XId = unsigned long;

// Asks the server in DISPLAY, on a short connection of its own, whether id names a window (0: the
// root window, which it then names); what is wrong, as bad usage, when not.
base::Result<XId> probe_window(XId id);

// From now on a lost connection to the X server (the server gone, the connection killed) ends
// the process with kStatusNoDisplay and one line of ours: nothing more is written, the profile's
// pending writes included, since the run broke off in the middle. (Xlib's own handler says its
// piece and exits with 1.) SIGPIPE is ignored from then on.
void end_run_on_lost_connection();

// What a display with no window of its own yet needs to know of the X screen.
struct ScreenFacts {
    std::pair<int, int> size;   // the root window's
    int dpi = 96;
    surface::Point pointer;     // on the root
};
// Asked on a short connection of its own; an error (no display) when there is no X server in
// DISPLAY.
base::Result<ScreenFacts> probe_screen();

class Session {
public:
    // window: the X window the display shows the screen in (SDL's, or a foreign one).
    Session(_XDisplay* display, XId window);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    _XDisplay* display() const { return m_display; }
    XId window() const { return m_window; }
    XId root() const;
    std::pair<int, int> root_size() const;
    // The resolution the desktop asks for (Xft.dpi), else the one the screen's size in
    // millimetres gives.
    int dpi() const;
    // An X server beside a Wayland compositor, which cannot read the other programs' windows:
    // its extension where it has one, else its RandR outputs' names ("XWAYLAND0").
    bool xwayland() const;

    // The screen saver daemon's picture of the desktop, handed over with its window.
    std::optional<XId> screenshot_of(XId window) const;
    // A pixmap holding what the drawable shows now, its child windows included: the desktop as
    // it was, kept by the server rather than in this process.
    std::optional<XId> keep_copy(XId drawable);
    // The drawable's picture into the surface, every scale-th pixel, from the top left; false
    // when the server refused (the drawable went away, or a window that is not viewable).
    bool read(XId drawable, int scale, surface::Surface& into) const;

    // The window's visual and depth, and whether its pixels are 0x??RRGGBB in 32 bits as the
    // screen's are, so the screen can go out as it is.
    void* visual() const { return m_visual; }
    int depth() const { return m_depth; }
    bool takes_screen_pixels() const;

    // Whether the server took every request made since error_mark(), whatever became of earlier
    // ones (one round trip finds out).
    unsigned long error_mark() const;
    bool took_requests_since(unsigned long mark) const;

    // A saver's manners: keys come here whoever has the focus, and the window stays on top.
    void listen(XId window, long extra_events);
    // No background: once mapped the window shows what was on the screen until it is drawn,
    // so the desktop stays in view while it is read.
    void show_what_is_under();
    bool grab_keyboard();
    void take_focus();
    void raise();
    bool viewable() const;
    // Maps the window and waits, at most timeout_ms, until it shows. SDL's own show waits for the
    // window's MapNotify, and forever when a window manager drops the request.
    bool show(int timeout_ms);
    // Asks for a window a window manager minimized back, active, as a pager would for a user's
    // doing (and maps it, for a desktop without one). No wait: a window manager may refuse.
    void restore();
    // Unmaps it, telling a window manager too; SDL's own hide waits for the UnmapNotify.
    void hide();
    // Moves it on the desktop without waiting to see whether a window manager lets it (SDL's
    // move waits for that).
    void move(int x, int y);
    // Maps it again, on top, without waiting: for a window another program unmapped.
    void map_again();
    // Where it is in its parent, and how large; and puts it there.
    surface::Rect place() const;
    void put(const surface::Rect& place);
    std::pair<int, int> window_size() const;
    surface::Point pointer() const;   // in the window
    // True once the server has said the window is gone (a request about it failed).
    bool window_gone() const;

private:
    // From a window manager's frame round the window to the window itself; 0, 0 without one.
    surface::Point frame_edge() const;

    _XDisplay* m_display;
    XId m_window;
    void* m_visual = nullptr;
    int m_depth = 0;
    std::optional<XId> m_own_copy;
};

}  // namespace display::x11
