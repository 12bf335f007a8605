// Real clock and the process-wide clock the platform reads.
#include "clock.h"

#include <chrono>
#include <thread>

#include "state.h"

namespace base {

namespace {
int64_t steady_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock(int64_t start_unix_seconds)
    : m_start_unix(start_unix_seconds >= 0
                       ? start_unix_seconds
                       : std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count()),
      m_start_steady_ns(steady_ns())
{
}

uint32_t RealClock::now_ms() const
{
    // The cast keeps the low 32 bits, so the count starts again at 0 after 2^32 ms, about 49.7
    // days.
    return static_cast<uint32_t>((steady_ns() - m_start_steady_ns) / 1'000'000);
}

int64_t RealClock::unix_seconds() const
{
    // Counting on from the start with the steady clock keeps later changes of the system's time
    // out of the run.
    return m_start_unix + (steady_ns() - m_start_steady_ns) / 1'000'000'000;
}

void RealClock::advance_to(uint32_t ms)
{
    if (const int64_t wait = ns_until(ms); wait > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
}

int64_t RealClock::ns_until(uint32_t ms) const
{
    const int64_t elapsed = steady_ns() - m_start_steady_ns;
    // With the clock at 0xFFFFFFFB and ms = 5, the unsigned difference is 10, so the target is
    // still ahead.
    const auto ahead = static_cast<int32_t>(ms - static_cast<uint32_t>(elapsed / 1'000'000));   // survives the wrap
    // Takes off the part of the current millisecond already gone: at 10.4 ms, waiting for 12 gives
    // 2,000,000 - 400,000 = 1,600,000 ns.
    return int64_t{ahead} * 1'000'000 - elapsed % 1'000'000;
}

Clock& clock()
{
    ClockState& c = state().clock;
    return c.current ? *c.current : c.fallback;
}

// Only the pointer is kept, so the clock must outlive its use here; null brings the fallback back.
void set_clock(Clock* c) { state().clock.current = c; }

}  // namespace base
