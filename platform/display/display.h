// The one seam between the platform and a screen: the surface to show, input, the cursor, the
// desktop picture under the saver, and waiting for the next event or a deadline.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/surface/surface.h"
#include "platform/kernel/clock.h"

namespace display {

enum class Button : uint8_t { Left, Right, Middle };

struct InputEvent {
    enum class Kind : uint8_t {
        MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp,
        CloseRequest,    // the desktop asks to close the window (its close box, a window manager's close)
        ScreenResized,   // the screen has a new size, already in effect (a foreign window was resized)
    };
    Kind kind = Kind::MouseMove;
    int x = 0;                 // screen position, for mouse events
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

class Display {
public:
    virtual ~Display() = default;

    // The surface every window draws on (the screen); its size is the screen size.
    virtual surface::Surface& screen() = 0;
    // The picture the screen showed before the module started: what the desktop window paints.
    // A display may make it again on demand instead of keeping it.
    virtual const surface::Surface& desktop() = 0;
    // Shows what changed on the screen since the last call.
    virtual void present() = 0;

    // Waits for the next input event or until the clock reaches deadline_ms (none: no bound).
    // Everything due before the wait has been handled by the caller, so a headless display takes
    // its snapshots here.
    virtual WaitResult wait(std::optional<uint32_t> deadline_ms) = 0;

    virtual kernel::Clock& clock() = 0;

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
