// The one seam between the platform and a screen: the surface to show (or a desktop window of
// its own for each top-level window), input, the cursor, the desktop picture under the saver,
// and waiting for the next event or a deadline.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/base/clock.h"
#include "platform/surface/surface.h"

namespace display {

// The largest screen each way: the module's coordinates are 16-bit, and past this the screen
// buffer gets silly.
constexpr int kMaxScreenSide = 8192;

enum class Button : uint8_t { Left, Right, Middle };

// A desktop window: a top-level window of the platform shown as a window of its own on the
// desktop. 0 names none: the screen.
using WindowId = uint32_t;

struct InputEvent {
    enum class Kind : uint8_t {
        MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp,
        CloseRequest,    // the desktop asks to close the window (its close box, a window manager's close)
        ScreenResized,   // the screen has a new size, already in effect (a foreign window was resized)
        Exposed,         // a desktop window lost what it showed (it was covered): to be painted again
        Moved,           // the desktop put a desktop window elsewhere: x, y is its new top-left corner
        Activated,       // the desktop gave a desktop window the keyboard (a click, a window manager);
                         // window 0: another program has it
    };
    Kind kind = Kind::MouseMove;
    WindowId window = 0;       // the desktop window it concerns (mouse events: the one the pointer is in)
    int x = 0;                 // screen position, for mouse events and Moved
    int y = 0;
    Button button = Button::Left;
    uint16_t vk = 0;           // virtual-key code, for key events
    uint8_t ch = 0;            // the Windows-1252 character a KeyDown types (0: none), for WM_CHAR
    uint32_t time_ms = 0;      // on the run's clock
};

struct WaitResult {
    enum class Kind : uint8_t {
        Event,      // event holds the next input
        Deadline,   // the deadline passed with no input
        EndOfRun,   // the run is over (its bound, a hang, the window closed): status and why
    };
    Kind kind = Kind::Deadline;
    InputEvent event;
    int status = 0;
    std::string why;
};

// The desktop windows of a display that shows each top-level window of the platform as a window
// of its own (configure mode on a desktop), each with a surface of the window's size. Rectangles
// are in screen pixels, titles in Windows-1252; an unknown id is ignored.
class DesktopWindows {
public:
    // Popup: a menu, which the window manager does not handle and which never takes the keyboard.
    enum class Kind : uint8_t { Normal, Popup };

    virtual ~DesktopWindows() = default;
    // A hidden window at rect, kept above its owner (0: none); 0 when the desktop made none.
    virtual WindowId create(const surface::Rect& rect, const std::string& title, WindowId owner, Kind kind) = 0;
    virtual void destroy(WindowId id) = 0;
    virtual surface::Surface* surface(WindowId id) = 0;
    virtual void show(WindowId id, bool shown) = 0;
    // The platform moved or sized the window; a new size leaves the surface to be drawn again.
    virtual void place(WindowId id, const surface::Rect& rect) = 0;
    virtual void set_title(WindowId id, const std::string& title) = 0;
    // The platform's stacking order of the windows, front first.
    virtual void stack(std::span<const WindowId> front_to_back) = 0;
    // The platform made the window the active one: it goes to the front with the keyboard.
    virtual void activate(WindowId id) = 0;
};

class Display {
public:
    virtual ~Display() = default;

    // The surface every window draws on (the screen); its size is the screen size. With desktop
    // windows it is what GetDC(NULL) draws on, and is not shown.
    virtual surface::Surface& screen() = 0;
    // nullptr: every window draws on the screen. Otherwise each top-level window (with its
    // children) draws on a desktop window of its own.
    virtual DesktopWindows* windows() { return nullptr; }
    // What present() would show: anything drawn, or a desktop window put elsewhere.
    virtual bool has_changes() { return screen().has_changes(); }
    // The run's look as one picture of the screen's size (for a recording or a snapshot): the
    // screen, with the shown desktop windows laid over it at their places, back to front.
    virtual const surface::Surface& composed() { return screen(); }
    // The picture the screen showed before the module started: what the desktop window paints.
    // A display may make it again on demand instead of keeping it.
    virtual const surface::Surface& desktop() = 0;
    // Shows what changed on the screen (or on each desktop window) since the last call.
    virtual void present() = 0;

    // Waits for the next input event or until the clock reaches deadline_ms (none: no bound).
    // Everything due before the wait has been handled by the caller, so a headless display takes
    // its snapshots here.
    virtual WaitResult wait(std::optional<uint32_t> deadline_ms) = 0;

    virtual base::Clock& clock() = 0;

    // Where the pointer is, in screen pixels; none when it is off the screen or cannot be told.
    // USER asks once, at start: later positions come as input events.
    virtual std::optional<surface::Point> cursor_position() const = 0;
    // The platform moved the pointer (SetCursorPos) or changed its visibility.
    virtual void warp_cursor(int x, int y) = 0;
    virtual void set_cursor_visible(bool visible) = 0;
};

// The display the platform draws on and reads from; set by the launcher or a test.
Display* current();
void set_current(Display* d);

}  // namespace display
