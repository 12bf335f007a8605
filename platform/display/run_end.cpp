// The end of a run as a wait's result.
#include "run_end.h"

namespace display {

WaitResult end_of_run(int status, std::string why)
{
    WaitResult r;
    r.kind = WaitResult::Kind::EndOfRun;
    r.status = status;
    r.why = std::move(why);
    return r;
}

WaitResult RunEnd::end_result() const { return end_of_run(m_end_status, m_end_reason); }

WaitResult RunEnd::end_run(int status, std::string why)
{
    m_ended = true;
    m_end_status = status;
    m_end_reason = std::move(why);   // USER notes it in the trace when the end reaches its queue
    return end_result();
}

}  // namespace display
