// One-line reports on stderr, each said once.
#include "diagnostics.h"

#include <cerrno>
#include <cstdio>

#include "state.h"

namespace base {

void set_report_sink(std::function<void(const std::string& line)> sink)
{
    ReportState& r = state().reports;
    r.sink = std::move(sink);
    r.said.clear();
}

void report_once(const std::string& line)
{
    ReportState& r = state().reports;
    // The insert both tests and records, and it happens before the output, so a sink that reports
    // the same line again returns here instead of recursing.
    if (!r.said.insert(line).second)
        return;
    if (r.sink)
        r.sink(line);
    else
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

}  // namespace base
