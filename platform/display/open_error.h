// Why a display could not be opened: one line for the user and the exit status the run ends with.
#pragma once

#include <string>

namespace display {

struct OpenError {
    std::string message;
    int status = 0;   // run_status.h: kStatusBadUsage for a bad window, kStatusNoDisplay otherwise
};

}  // namespace display
