// Which option sets which key of which section, within the limits of the saver's own dialog.
// The section and file names come from the module image, never from here.
#include "setting_options.h"

#include <charconv>

#include "platform/kernel/module_image.h"
#include "platform/kernel/profile_overlay.h"

namespace launcher {

namespace {

// Ranges: what the settings dialog can store (velocities 1..64, a chain of 1..32 circles, an
// interval of the timer's unsigned 16 bits, bar 0), so a value the saver was never meant to see
// is a mistake on the command line; the intro takes its named choices, -3 (none), -2 (black at
// once), -1 (random) and the effects 0..13.
constexpr SettingOption kSettings[] = {
    {"--interval", false, "Speed", 1, 65535},
    {"--circles", false, "usedObjects", 1, 32},
    {"--x-velocity", false, "xVelocity", 1, 64},
    {"--y-velocity", false, "yVelocity", 1, 64},
    {"--intro", true, "introType", -3, 13},
};

// The module's string table: its profile file and its own section.
constexpr uint16_t kProfileFileString = 1001;
constexpr uint16_t kSaverSectionString = 1007;

std::string module_string(const kernel::ModuleImage& image, uint16_t id)
{
    for (const kernel::StringResource& s : image.strings)
        if (s.id == id)
            return s.text;
    return {};
}

// The saver's own section is named after its collection's and the saver
// ("Screen Saver.<collection> <saver>"); the collection's section is the part before the last
// blank.
std::string collection_section(const std::string& saver_section)
{
    const size_t blank = saver_section.find_last_of(' ');
    return blank == std::string::npos ? saver_section : saver_section.substr(0, blank);
}

}  // namespace

const SettingOption* find_setting_option(std::string_view name)
{
    for (const SettingOption& s : kSettings)
        if (name == s.name)
            return &s;
    return nullptr;
}

std::optional<int> parse_setting_value(const SettingOption& option, std::string_view text, std::string& error)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (!text.empty() && ec == std::errc() && p == end && value >= option.min && value <= option.max)
        return value;
    error = std::string(option.name) + " needs a whole number from " + std::to_string(option.min) + " to " +
            std::to_string(option.max) + ", not '" + std::string(text) + "'";
    return std::nullopt;
}

void override_settings(std::span<const SettingValue> values, const kernel::ModuleImage& image)
{
    const std::string file = module_string(image, kProfileFileString);
    const std::string saver = module_string(image, kSaverSectionString);
    for (const SettingValue& v : values)
        kernel::set_profile_override(file, v.option->collection_section ? collection_section(saver) : saver,
                                     v.option->key, std::to_string(v.value));
}

}  // namespace launcher
