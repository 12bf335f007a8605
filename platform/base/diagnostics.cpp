// One-line reports on stderr, each said once.
#include "diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <set>

namespace base {

namespace {

std::function<void(const std::string&)> g_sink;
std::set<std::string> g_said;

}  // namespace

void set_report_sink(std::function<void(const std::string& line)> sink)
{
    g_sink = std::move(sink);
    g_said.clear();
}

void report_once(const std::string& line)
{
    if (!g_said.insert(line).second)
        return;
    if (g_sink)
        g_sink(line);
    else
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

}  // namespace base
