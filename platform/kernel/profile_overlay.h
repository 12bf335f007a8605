// Profile values given for one run (the launcher's setting options): every read of those keys
// sees them, and nothing writes them to the file.
#pragma once

#include <string>

#include "platform/kernel/ini_document.h"

namespace kernel {

// The value that reads of key in section of the profile file (named as the module names it)
// see from now on. A later value for the same key replaces an earlier one.
void set_profile_override(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value);
void clear_profile_overrides();

// The profile reader's hook: lays the overrides for the file at path over what it read.
void apply_profile_overrides(const std::string& path, IniDocument& doc);

}  // namespace kernel
