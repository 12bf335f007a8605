// The end of a run as a wait's result, and its line in the trace.
#include "run_end.h"

#include "platform/kernel/api_call.h"

namespace display {

WaitResult RunEnd::end_result() const
{
    WaitResult r;
    r.kind = WaitResult::Kind::EndOfRun;
    r.status = m_end_status;
    r.why = m_end_reason;
    return r;
}

WaitResult RunEnd::end_run(int status, std::string why)
{
    m_ended = true;
    m_end_status = status;
    m_end_reason = std::move(why);
    kernel::trace::note("end of run: " + m_end_reason);
    return end_result();
}

}  // namespace display
