// The display backends the launcher can open, one record each, in the order an automatic
// choice tries them: what --display calls it, what it takes, whether it can run here, and how
// to open it. A new backend is one record in backends.cpp (the page's build: web/backends.cpp).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"
#include "platform/base/error.h"
#include "platform/display/desktop.h"
#include "platform/display/display.h"
#include "platform/display/screen_display.h"

namespace launcher {

// What a run hands its display, worked out from the options before anything is opened.
struct RunSetup {
    explicit RunSetup(const Options& o) : options(o) {}
    const Options& options;
    std::vector<display::InputEvent> input;
    std::optional<surface::Surface> picture;     // --desktop
    std::optional<unsigned long> window_id;      // --window-id, else $XSCREENSAVER_WINDOW
    bool hack = false;                           // saver mode in a given window
    bool saver = false;                          // the module runs its saver (the module's rule)
    bool beside_instance = false;                // another instance of the module runs
    std::string tail;                            // what the module gets
};

struct DisplayBackend {
    const char* name;       // what --display calls it
    bool scripted;          // takes --input and --snapshot
    bool foreign_window;    // draws into a window it is given: --window-id, --root, a daemon's
    bool visible;           // someone can see it (an automatic choice of one that is not says so)
    // Whether an automatic choice takes it here, decided without opening anything.
    bool (*runs_here)(const RunSetup& setup);
    // The display, or why it cannot be opened and the run's exit status.
    base::Result<std::unique_ptr<display::ScreenDisplay>> (*open)(RunSetup& setup);
};

// What the backends share: the screen a run without --screen gets, a runs_here that always
// holds, and the desktop picture the run starts from (--desktop's, else the built-in one).
constexpr std::pair<int, int> kDefaultScreen{640, 480};
bool always(const RunSetup& setup);
display::DesktopSource desktop_of(RunSetup& setup);

std::span<const DisplayBackend> display_backends();
const DisplayBackend* find_display_backend(std::string_view name);   // nullptr for an unknown name
// The first backend that takes this (scripted or foreign_window), for messages.
const char* display_taking(bool DisplayBackend::*what);
// The names in alphabetical order, joined by separator (last_separator before the last one).
std::string display_names(std::string_view separator, std::string_view last_separator);

}  // namespace launcher
