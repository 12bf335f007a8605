// The display backends the launcher can open, in the order an automatic choice tries them: a
// name, whether it can show this run, and how to open it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "options.h"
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
    bool beside_instance = false;                // another instance of the module runs
    std::string tail;                            // what the module gets
};

struct DisplayBackend {
    DisplayChoice choice;
    // Whether an automatic choice takes it, decided without opening anything.
    bool (*wanted)(const RunSetup& setup);
    // nullptr with the message and the exit status when it cannot be opened.
    std::unique_ptr<display::ScreenDisplay> (*open)(RunSetup& setup, std::string& error, int& status);
};

std::span<const DisplayBackend> display_backends();

// The module's own test for its saver switches.
bool is_saver_tail(const std::string& tail);

}  // namespace launcher
