// How a display ends a run (its bound, a hang, a signal, the window closed): kept once and handed
// out as the answer to every later wait (USER notes it in the trace).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/display/display.h"

namespace display {

// "interrupted by signal 15": how a run a stop signal ended is said.
std::string interrupted_by(int signal);

// The answer to a wait once the run is over.
WaitResult end_of_run(int status, std::string why);

// What a wait sleeps until: the next thing due, or the run's bound where that comes first or
// at the same time (stopping: the bound ends the run then).
struct WaitTarget {
    std::optional<uint32_t> at;
    bool stopping = false;
};
WaitTarget within_bound(std::optional<uint32_t> next, std::optional<uint32_t> stop_at);

// The earliest of wake and the other times due (none: nothing), across the clock's wrap.
std::optional<uint32_t> earliest(std::optional<uint32_t> wake, std::initializer_list<std::optional<uint32_t>> due);

class RunEnd {
public:
    bool ended() const { return m_ended; }
    int end_status() const { return m_end_status; }
    const std::string& end_reason() const { return m_end_reason; }

protected:
    WaitResult end_run(int status, std::string why);
    WaitResult end_interrupted(int signal);   // SIGINT or SIGTERM came
    WaitResult end_stopped(uint32_t stop_at);   // the --stop-at bound is reached
    WaitResult end_result() const;
    // The wait's answer once now has reached its target (at the bound the run ends); none while
    // the target is ahead or there is none.
    std::optional<WaitResult> reached(const WaitTarget& target, uint32_t now);

private:
    bool m_ended = false;
    int m_end_status = 0;
    std::string m_end_reason;
};

}  // namespace display
