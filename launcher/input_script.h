// Input scripts for the headless display: what a user does, line by line, at given times.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display.h"

namespace launcher {

// Bounds of what a script may ask for: far beyond any test, well short of exhausting memory.
constexpr size_t kMaxInputScriptBytes = size_t{16} << 20;
constexpr size_t kMaxInputEvents = 1'000'000;

struct ScriptResult {
    std::vector<display::InputEvent> events;
    std::string error;   // "FILE:LINE: what is wrong"; empty on success
};

// name is the file's name as given, for messages.
ScriptResult parse_input_script(std::string_view text, const std::string& name);
ScriptResult read_input_script(const std::string& path);

}  // namespace launcher
