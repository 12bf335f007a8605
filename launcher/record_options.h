// Reads --record FILE.webp[:FROM-TO], --record-scale and --record-fps into a recording request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/display/record/record_request.h"

namespace launcher {

// "FILE.webp" or "FILE.webp:FROM-TO" (milliseconds, FROM < TO). On a bad text, nullopt and an
// error saying what is wrong; path and times are set, the rest stays at its default.
std::optional<display::RecordRequest> parse_record_target(std::string_view text, std::string& error);
// "2", "1/2" or "0.5".
std::optional<display::RecordScale> parse_record_scale(std::string_view text, std::string& error);
// 1 to display::kMaxRecordFps.
std::optional<int> parse_record_fps(std::string_view text, std::string& error);

}  // namespace launcher
