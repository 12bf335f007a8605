// The overrides sit in memory only; the reader applies them to its in-memory copy of the file,
// while the write path reads the file afresh, so they never reach the disk.
#include "profile_overlay.h"

#include <vector>

#include "platform/base/ansi.h"
#include "platform/kernel/profile.h"

namespace kernel {

namespace {

struct Override {
    std::string file;
    std::string section;
    std::string key;
    std::string value;
};

std::vector<Override> g_overrides;

}  // namespace

void set_profile_override(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value)
{
    for (Override& o : g_overrides)
        if (o.file == file && base::ansi_equal_nocase(o.section, section) && base::ansi_equal_nocase(o.key, key)) {
            o.value = value;
            return;
        }
    g_overrides.push_back({file, section, key, value});
}

void clear_profile_overrides() { g_overrides.clear(); }

void apply_profile_overrides(const std::string& path, IniDocument& doc)
{
    // Resolved at each read: the Windows directory may be set after the overrides.
    for (const Override& o : g_overrides)
        if (resolve_profile_path(o.file.c_str()) == path)
            doc.set(o.section, o.key, o.value);
}

}  // namespace kernel
