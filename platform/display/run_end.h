// How a display ends a run (its bound, a hang, a signal, the window closed): kept once and handed
// out as the answer to every later wait (USER notes it in the trace).
#pragma once

#include <string>

#include "platform/display/display.h"

namespace display {

// The answer to a wait once the run is over.
WaitResult end_of_run(int status, std::string why);

class RunEnd {
public:
    bool ended() const { return m_ended; }
    int end_status() const { return m_end_status; }
    const std::string& end_reason() const { return m_end_reason; }

protected:
    WaitResult end_run(int status, std::string why);
    WaitResult end_result() const;

private:
    bool m_ended = false;
    int m_end_status = 0;
    std::string m_end_reason;
};

}  // namespace display
