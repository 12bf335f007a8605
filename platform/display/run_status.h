// Exit statuses of the platform's own, kept apart from the module's results (0 and 1).
#pragma once

namespace display {

constexpr int kStatusBadUsage = 2;      // bad option, unreadable input script or picture, failed snapshot
constexpr int kStatusStopped = 3;       // the run reached its --stop-at bound
constexpr int kStatusNothingLeft = 4;   // virtual time, and nothing could ever happen again
constexpr int kStatusInterrupted = 5;   // SIGINT or SIGTERM
constexpr int kStatusRecordFailed = 6;  // --record could not write its file (a full disk, a write error)
constexpr int kStatusNoDisplay = 7;     // the desktop named by the environment cannot be used

}  // namespace display
