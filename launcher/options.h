// The launcher's command line: platform options first, then the module's command tail.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "launcher/setting_options.h"
#include "platform/display/record/record_request.h"

namespace launcher {

struct Snapshot {
    uint32_t ms;
    std::string path;
};

struct Options {
    std::string display;                         // a backend's name (displays.h); empty: chosen
    std::optional<std::pair<int, int>> screen;   // width, height
    std::optional<int> scale;                    // each screen pixel as N x N (sdl); none: from the DPI
    std::string windir;
    std::string desktop;                         // a PNG; empty: the built-in picture
    std::optional<int64_t> clock_seconds;        // the wall clock at the start of the run
    std::string input;                           // input script, headless only
    std::vector<Snapshot> snapshots;             // headless only
    std::optional<uint32_t> stop_at;
    bool realtime = false;
    std::string trace;
    std::vector<std::string> faults;             // NAME[:N[+]]
    // Hack mode, as a screen-saver daemon starts it: these two count wherever they stand, the
    // daemon appends --window-id after the program line's own arguments.
    std::optional<unsigned long> window_id;      // a foreign window to draw into (sdl)
    bool root = false;                           // draw into $XSCREENSAVER_WINDOW, else the root
    std::optional<display::RecordRequest> record;   // --record, with --record-scale and --record-fps
    std::optional<display::RecordScale> record_scale;   // as given; folded into record after parsing
    std::optional<int> record_fps;
    std::vector<SettingValue> settings;          // saver settings over control.ini, for this run
    bool help = false;                           // --help or -h
    bool version = false;
    std::string tail;                            // handed to the module unchanged
};

struct ParseResult {
    Options options;
    std::string error;   // non-empty: bad usage, exit status 2
};

// args excludes the program name.
ParseResult parse_options(std::span<const std::string> args);

// The command tail: the arguments joined by single blanks, each kept as it is.
std::string join_tail(std::span<const std::string> args);

// --help: the usage, at most 79 columns wide.
std::string usage_text();
// --version: the program's name and version, then its licence.
std::string version_text();

// A window number as --window-id and $XSCREENSAVER_WINDOW give it: decimal or 0x hex, not 0.
std::optional<unsigned long> parse_window_id(const std::string& text);

// A headless run uses the virtual clock when it has a bound, unless told to run in real time.
inline bool uses_virtual_clock(const Options& o) { return o.stop_at && !o.realtime; }

}  // namespace launcher
