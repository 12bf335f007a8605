// Names a resource script may use without defining them: window, dialog and control styles,
// the standard dialog ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rc {

std::optional<uint32_t> builtin_constant(std::string_view name);

}  // namespace rc
