// USER tests: a small headless screen on a virtual clock, and a window procedure that records.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/api/windows.h"
#include "platform/base/clock.h"
#include "platform/display/headless/headless_display.h"

namespace user_test {

constexpr uint32_t kDesktopPixel = 0x00336699;   // what the desktop picture shows everywhere

// What a UserEnv sets up besides the screen and the clock: RecordingClasses registers the
// recording classes for instance 1, as register_recording_classes() does.
enum class With { Nothing, RecordingClasses };

// Installs the display and clock and starts USER from scratch; undoes it all at the end.
class UserEnv {
public:
    explicit UserEnv(int width = 64, int height = 48, With with = With::Nothing);
    explicit UserEnv(With with) : UserEnv(64, 48, with) {}
    ~UserEnv();
    UserEnv(const UserEnv&) = delete;
    UserEnv& operator=(const UserEnv&) = delete;

    display::HeadlessDisplay& display() { return *m_display; }
    base::VirtualClock& clock() { return m_clock; }
    uint32_t pixel(int x, int y) { return m_display->screen().pixel(x, y); }

private:
    base::VirtualClock m_clock{1'000'000'000};
    std::optional<display::HeadlessDisplay> m_display;
};

struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the recording class gets, in order. A handler may answer in place of
// DefWindowProc by returning a value.
struct Recorder {
    std::vector<Seen> seen;
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> handler;
    // The messages seen, keeping only those in filter (all when empty).
    std::vector<UINT> messages(HWND hwnd = 0, std::vector<UINT> filter = {}) const;
    void clear() { seen.clear(); }
};
Recorder& recorder();

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Registers "Rec" (and "RecDbl" with CS_DBLCLKS) on a white background.
void register_recording_classes(HINSTANCE instance = 1);
// A visible popup of the recording class.
HWND make_popup(int x, int y, int cx, int cy, DWORD ex_style = 0, DWORD style = WS_POPUP | WS_VISIBLE);

// Runs the message loop until it is empty (GetMessage would wait), dispatching everything.
void pump();

}  // namespace user_test
