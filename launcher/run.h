// One run of the module: clock, display, Windows directory, faults and trace set up from the
// options, the task started with the command tail, the exit status worked out.
#pragma once

#include <iosfwd>

#include "options.h"

namespace launcher {

// Returns the process's exit status; messages go to err.
int run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace launcher
