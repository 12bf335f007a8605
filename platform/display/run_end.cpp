// The end of a run as a wait's result.
#include "run_end.h"

#include "platform/display/run_status.h"

namespace display {

// Builds the results a wait returns, and keeps the status and reason a run ended with.
// Interruption and the stop bound both go through end_run, which stores them, so end_result can
// give the same answer again.
std::string interrupted_by(int signal) { return "interrupted by signal " + std::to_string(signal); }

WaitResult end_of_run(int status, std::string why)
{
    WaitResult r;
    r.kind = WaitResult::Kind::EndOfRun;
    r.status = status;
    r.why = std::move(why);
    return r;
}

WaitTarget within_bound(std::optional<uint32_t> next, std::optional<uint32_t> stop_at)
{
    // On a tie the bound wins: with both at 500 the target is 500 and stopping.
    if (stop_at && (!next || *next >= *stop_at))
        return {stop_at, true};
    return {next, false};
}

std::optional<uint32_t> earliest(std::optional<uint32_t> wake, std::initializer_list<std::optional<uint32_t>> due)
{
    // The signed difference orders times across the wrap while they lie under 2^31 ms apart:
    // 0xFFFFFFF0 against a wake of 0x10 gives -32, so it is earlier.
    for (const std::optional<uint32_t> d : due)
        if (d && (!wake || static_cast<int32_t>(*d - *wake) < 0))
            wake = d;
    return wake;
}

std::optional<WaitResult> RunEnd::reached(const WaitTarget& target, uint32_t now)
{
    if (!target.at || now < *target.at)
        return std::nullopt;
    // The reason names the bound, not now, even when the wait woke late.
    if (target.stopping)
        return end_stopped(*target.at);
    WaitResult r;
    r.kind = WaitResult::Kind::Deadline;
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

WaitResult RunEnd::end_interrupted(int signal)
{
    return end_run(kStatusInterrupted, interrupted_by(signal));
}

WaitResult RunEnd::end_stopped(uint32_t stop_at)
{
    return end_run(kStatusStopped, "stopped at " + std::to_string(stop_at) + " ms");
}

}  // namespace display
