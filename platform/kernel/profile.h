// The "Windows directory" that profile files and the task's instance lock live in, and what the
// rest of the kernel needs to know of profile texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/error.h"

namespace kernel {

// The launcher's --windir. An empty path restores the default: $XDG_CONFIG_HOME/tessaring, or
// ~/.config/tessaring. Nothing is created until a profile is written or a task starts there
// (the previous-instance lock lives in it).
void set_windows_directory(const std::string& path);
const std::string& windows_directory();
// Creates the directory (mode 0700) where missing; false when that is impossible.
bool ensure_windows_directory();

// Where a profile file name leads: a name without '/' is in the Windows directory, any other
// path is used as given. nullopt for a NULL or empty name.
std::optional<std::string> resolve_profile_path(const char* file);

class IniDocument;
// Whether the text holds a value, not empty, of an entry the running task's module declares
// secret (its stored password).
bool holds_profile_secret(const IniDocument& doc);

// Whether the Windows directory may be used: fine when it is private or does not exist yet; an
// error saying why not (others can write to it, so they could plant a link or hold its lock
// files) and what to do otherwise.
base::Result<void> check_windows_directory();

// GetPrivateProfileInt's reading of a value text; nullopt when it holds no digits.
std::optional<uint16_t> parse_profile_int(std::string_view text);

}  // namespace kernel
