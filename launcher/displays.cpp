// What the launcher asks of the backend table, whichever table the build has: a backend by its
// name, the one that takes what an option asks for, and the names for messages.
#include "displays.h"

#include <algorithm>

namespace launcher {

bool always(const RunSetup&) { return true; }

display::DesktopSource desktop_of(RunSetup& setup)
{
    return setup.picture ? display::picture_desktop(std::move(*setup.picture)) : display::builtin_desktop();
}

const DisplayBackend* find_display_backend(std::string_view name)
{
    for (const DisplayBackend& b : display_backends())
        if (name == b.name)
            return &b;
    return nullptr;
}

const char* display_taking(bool DisplayBackend::*what)
{
    for (const DisplayBackend& b : display_backends())
        if (b.*what)
            return b.name;
    return "";
}

std::string display_names(std::string_view separator, std::string_view last_separator)
{
    std::vector<std::string_view> names;
    for (const DisplayBackend& b : display_backends())
        names.emplace_back(b.name);
    std::sort(names.begin(), names.end());
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? last_separator : separator;
        text += names[i];
    }
    return text;
}

}  // namespace launcher
