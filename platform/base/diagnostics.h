// The platform's one-line reports on stderr: what the system refused that the module is never
// told, because a Windows 3.1 program has no way to hear of it.
#pragma once

#include <functional>
#include <string>

namespace base {

// Where reports go. Empty (the default): stderr, as "PROGRAM: line". Setting a sink also
// forgets what was said, so a new run hears everything once again.
void set_report_sink(std::function<void(const std::string& line)> sink);

// Says the line unless it has been said before: a refusal met on every write of a dialog, or
// on every start of a timer tick, is news only once.
void report_once(const std::string& line);

}  // namespace base
