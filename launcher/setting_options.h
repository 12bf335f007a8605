// The saver's settings as options (what a screen-saver daemon's settings dialog passes): for one
// run they stand over control.ini, which they never change.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kernel {
struct ModuleImage;
}

namespace launcher {

struct SettingOption {
    const char* name;         // "--circles"
    bool collection_section;  // the collection's shared section, else the saver's own
    const char* key;          // the profile key
    int min;
    int max;
};

const SettingOption* find_setting_option(std::string_view name);

struct SettingValue {
    const SettingOption* option;
    int value;
};

// A whole number within the option's range; nullopt with error set otherwise.
std::optional<int> parse_setting_value(const SettingOption& option, std::string_view text, std::string& error);

// Lays the values over the module's profile file, in the sections its image names.
void override_settings(std::span<const SettingValue> values, const kernel::ModuleImage& image);

}  // namespace launcher
